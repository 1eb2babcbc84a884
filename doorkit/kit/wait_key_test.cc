// WaitKey in-process: a key before the timeout, nothing after it, and the
// ends every kit wait has (the keyboard limit, the caller gone, the sysop's
// F8), on the fake clock.
#include "doorkit/wait_key.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "doorkit/door_kit.h"
#include "doorkit/os/platform.h"
#include "doorkit/session/key_decoder.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"

namespace doorkit {
namespace {

using std::chrono::milliseconds;
using testing::FakeLineOpener;
using testing::TextDropFile;

// Drives WaitKey, WaitKeyEvent and ReadKeyEvent through a whole session, checking what comes back
// and how far the fake clock moved. A test first starts a session on the local console or on a
// serial line, then types or schedules input, and only then waits. Where the wait ends the door,
// the call goes through Run, which yields the exit code, and the limit and hang-up tests also look
// in test.err for the name of the call that was waiting.
constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

class WaitKeyTest : public testing::KitFixture {
 protected:
  void StartLocal() {
    WriteFile("door.cfg", kConfig);
    DoorInit("NONE");
  }
  // A caller on COM1 (a serial port, COMPORT=1), 30 minutes left.
  void StartOnSerialLine(const std::string& extra = "") {
    Platform platform = fake_.platform();
    platform.lines = &lines_;
    // The platform with the fake lines has to be in place before DoorInit, which starts the
    // session on it.
    UsePlatform(platform);
    WriteFile("DOOR.SYS", TextDropFile(52, {{1, "COM1:"}, {2, "38400"}, {10, "Pat Quill"}, {19, "30"}, {20, "GR"}}));
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/DOOR.SYS\r\nCOMPORT=1\r\n" + extra);
    DoorInit("DOOR.CFG");
  }

  // Shares the fixture's clock, so a carrier drop set on the line falls due as the waits move that
  // clock on.
  FakeLineOpener lines_{fake_.clock};
};

TEST_F(WaitKeyTest, AKeyOrNothingAfterTheTimeout) {
  struct Case {
    const char* what;
    int64_t key_after_ms;  // -1: no key
    int64_t timeout_ms;
    std::optional<std::string> key;
    // Compared exactly: a key typed at 300 ms ends a 1000 ms wait at 300, while a wait without a
    // key uses its whole timeout.
    int64_t waited_ms;
  };
  const Case cases[] = {
      {"a key waiting", 0, 1000, "a", 0},
      {"a key before the timeout", 300, 1000, "a", 300},
      {"no key", -1, 1000, std::nullopt, 1000},
      {"a timeout of 0 takes a key typed already", 0, 0, "a", 0},
      {"a timeout of 0 is 1 ms", -1, 0, std::nullopt, 1},
      {"a negative timeout is 1 ms", -1, -50, std::nullopt, 1},
      // Last: the key stays typed for the cases after it.
      {"the key after the timeout", 1500, 1000, std::nullopt, 1000},
  };
  for (const Case& c : cases) {
    StartLocal();
    if (c.key_after_ms >= 0) fake_.console.TypeAfter(c.key_after_ms, "a");
    const int64_t start = fake_.clock.NowMs();
    EXPECT_EQ(WaitKey(milliseconds(c.timeout_ms)), c.key) << c.what;
    EXPECT_EQ(fake_.clock.NowMs() - start, c.waited_ms) << c.what;
    EndSession();
  }
}

TEST_F(WaitKeyTest, AnExtendedKeyIsNulAndItsScanCode) {
  StartLocal();
  fake_.console.Type("\x1b[A");
  // The length is given because the text begins with NUL: built from the bare literal, the string
  // would be empty.
  EXPECT_EQ(WaitKey(milliseconds(500)), std::string("\0H", 2));
}

TEST_F(WaitKeyTest, KeyEventsToSwitchOn) {
  StartLocal();
  fake_.console.TypeAfter(300, "\x1b[15~");
  const int64_t start = fake_.clock.NowMs();
  const std::optional<KeyEvent> f5 = WaitKeyEvent(milliseconds(1000));
  ASSERT_TRUE(f5);
  EXPECT_EQ(f5->kind, KeyEvent::Kind::kExtended);
  EXPECT_EQ(f5->extended, ExtendedKey::kF5);
  EXPECT_EQ(fake_.clock.NowMs() - start, 300);
  // The F5 was used up by the wait before, so this one runs out.
  EXPECT_EQ(WaitKeyEvent(milliseconds(500)), std::nullopt);

  // ReadKeyEvent sleeps as GetKey does: nothing when it woke without a key.
  fake_.console.Type("x");
  EXPECT_EQ(ReadKeyEvent(), KeyEventOf("x"));
  std::optional<KeyEvent> event;
  fake_.console.TypeAfter(2000, "\r");
  while (!(event = ReadKeyEvent())) {
  }
  EXPECT_EQ(event->kind, KeyEvent::Kind::kEnter);
}

TEST_F(WaitKeyTest, TheKeyboardLimitEndsTheDoorInsideTheWait) {
  StartOnSerialLine("KBTIME=1\r\n");
  const int64_t start = fake_.clock.NowMs();
  // Each wait is shorter than the one-minute limit, so idle time has to add up across calls: two
  // waits make 50 seconds, and the third ends the door 10 seconds in.
  EXPECT_EQ(Run([] {
              for (;;) WaitKey(milliseconds(25000));
            }),
            3);
  // A minute without a key, then the error's pause.
  EXPECT_EQ(fake_.clock.NowMs() - start - 5000, 60000);
  EXPECT_NE(ReadFile("test.err").find("Error # 3 occured within the WaitKey SUB."), std::string::npos);
}

TEST_F(WaitKeyTest, TheCallerGoneEndsTheDoorWithSeven) {
  StartOnSerialLine();
  lines_.line().DropCarrierAfter(2500);
  const int64_t drop = lines_.line().drop_at_ms();
  EXPECT_EQ(Run([] { WaitKey(milliseconds(60000)); }), 7);
  // Leaves up to a second for the drop to be noticed, far less than the 60-second timeout, so the
  // wait cannot simply have run out.
  EXPECT_LE(fake_.clock.NowMs() - drop, 1000);
  EXPECT_NE(ReadFile("test.err").find("Error # 7 occured within the WaitKey SUB."), std::string::npos);
}

TEST_F(WaitKeyTest, TheSysopsF8EndsTheDoorWithZero) {
  StartLocal();
  // This is the F8 sequence, typed on the local console well within the one-second wait.
  fake_.console.TypeAfter(200, "\x1b[19~");
  EXPECT_EQ(Run([] { WaitKey(milliseconds(1000)); }), 0);
}

}  // namespace
}  // namespace doorkit
