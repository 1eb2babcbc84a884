// The time warning on the fake clock: off unless the door turns it on, shown
// once at each mark while the caller idles in a wait, one warning for marks
// passed together, and the line editor's line shown again below it.
#include "doorkit/time_warning.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "doorkit/door_kit.h"
#include "doorkit/line_edit.h"
#include "doorkit/os/platform.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/wait_key.h"

namespace doorkit {
namespace {

using std::chrono::milliseconds;
using testing::FakeLineOpener;
using testing::TextDropFile;

constexpr int64_t kMinute = 60000;

class TimeWarningTest : public testing::KitFixture {
 protected:
  // A caller on a socket with `minutes` left and no keyboard limit to speak
  // of.
  void Start(int minutes) {
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    lines_->AddSocket(4);
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    UsePlatform(platform);
    WriteFile("door32.sys", TextDropFile(11, {{1, "2"}, {2, "4"}, {6, "Pat Quill"}, {9, std::to_string(minutes)}}));
    WriteFile("door.cfg", "BBSNAME=Wren\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nTELNET=NO\r\nKBTIME=60\r\nDOORFILE=" + dir() +
                              "/door32.sys\r\n");
    DoorInit("DOOR.CFG");
  }
  const std::string& Shown() { return lines_->line().caller().output(); }
  size_t Count(const std::string& text) {
    size_t count = 0;
    for (size_t at = Shown().find(text); at != std::string::npos; at = Shown().find(text, at + 1)) ++count;
    return count;
  }
  // Waits `ms` for a key that never comes.
  void Idle(int64_t ms) { EXPECT_EQ(WaitKey(milliseconds(ms)), std::nullopt); }

  std::unique_ptr<FakeLineOpener> lines_;
};

TEST_F(TimeWarningTest, ShownAtEachMarkWhileTheCallerIdles) {
  Start(5);
  SetTimeWarnings({1, 2, 0, -3, 2});
  Idle(3 * kMinute - 1000);
  EXPECT_EQ(Count("minute"), 0u);
  const int64_t start = fake_.clock.NowMs();
  Idle(2000);  // wakes for the mark, and waits on
  EXPECT_EQ(fake_.clock.NowMs() - start, 2000);
  EXPECT_EQ(Count("2 minutes left"), 1u);
  EXPECT_NE(Shown().find("\r\n2 minutes left\r\n"), std::string::npos) << ::testing::PrintToString(Shown());
  Idle(kMinute);
  EXPECT_EQ(Count("2 minutes left"), 1u);
  EXPECT_EQ(Count("1 minute left"), 1u);
}

TEST_F(TimeWarningTest, OffUnlessTurnedOn) {
  Start(2);
  Idle(kMinute + 30000);
  EXPECT_EQ(Count("left"), 0u);

  // Turned off again.
  EndSession();
  Start(3);
  SetTimeWarnings({2});
  SetTimeWarnings({});
  Idle(2 * kMinute);
  EXPECT_EQ(Count("left"), 0u);
}

TEST_F(TimeWarningTest, MarksPassedTogetherGiveOneWarningOfTheTimeLeft) {
  Start(5);
  SetTimeWarnings({3, 2});
  // The door computes for four minutes without a wait.
  fake_.clock.Advance(4 * kMinute);
  Idle(10);
  EXPECT_EQ(Count("minutes left"), 0u);
  EXPECT_EQ(Count("1 minute left"), 1u);
}

TEST_F(TimeWarningTest, MarksAlreadyPassedAreLeftOut) {
  Start(2);
  SetTimeWarnings({5, 1});
  Idle(kMinute + 1000);
  EXPECT_EQ(Count("5 minutes"), 0u);
  EXPECT_EQ(Count("1 minute left"), 1u);
}

TEST_F(TimeWarningTest, TheLineBeingEditedIsShownAgainBelowIt) {
  Start(3);
  SetTimeWarnings({2});
  lines_->line().caller().Type("ab");
  lines_->line().caller().TypeAfter(kMinute + 5000, "\x1b[Dx\r");
  EXPECT_EQ(EditLine({.prompt = "Name? "}), "axb");
  const std::string& shown = Shown();
  const size_t warning = shown.find("2 minutes left");
  ASSERT_NE(warning, std::string::npos);
  // Below the warning: the prompt, the line, and the insert's redraw.
  EXPECT_NE(shown.find("Name? ", warning), std::string::npos) << ::testing::PrintToString(shown);
  EXPECT_NE(shown.find("ab\bxb\b", warning), std::string::npos) << ::testing::PrintToString(shown);
}

}  // namespace
}  // namespace doorkit
