// The kit in-process with a caller who stops reading: output waits for room
// in the kit's one wait, so the time limit, the keyboard limit and the line
// hanging up end the door as they do at the menu, the kit's closing texts
// get a short chance only, a slow reader is not cut off, and the bytes the
// kit hands the line at once stay bounded while it takes nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using testing::FakeLine;
using testing::FakeLineOpener;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";
constexpr int64_t kMinuteMs = 60000;

// The caller's line: a socket, a serial port, or standard I/O that is a
// terminal (the board's pty), drawn through the local view.
enum class On { kSocket, kSerial, kTerminal };

// A 52-line DOOR.SYS for a caller with 30 minutes and ANSI.
std::string DoorSys() {
  std::string text;
  for (int line = 1; line <= 52; ++line) {
    std::string value;
    if (line == 1) value = "COM1:";
    if (line == 10) value = "Pat Quill";
    if (line == 19) value = "30";
    if (line == 20) value = "GR";
    text += value + "\r\n";
  }
  return text;
}

std::string Door32Sys(int handle) {
  return "2\n" + std::to_string(handle) + "\n38400\nTest BBS\n1\nPat Quill\npq\n100\n30\n1\n1";
}

// A text far larger than any line takes at once.
std::string LargeText(char byte = 'x') { return std::string(1 << 20, byte); }

class StuckOutputTest : public testing::KitFixture {
 protected:
  // Starts the door in board mode with the caller on `on`, the
  // configuration's `extra` lines added.
  void Start(On on, const std::string& extra) {
    EndSession();
    on_ = on;
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    terminal_ = std::make_unique<FakeLine>(fake_.clock);
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    if (on == On::kTerminal) {
      platform.console = terminal_.get();
      platform.console_is_terminal = true;
    }
    UsePlatform(platform);
    WriteFile("test.err", "");
    std::string drop;
    if (on == On::kSocket) {
      lines_->AddSocket(4);
      WriteFile("door32.sys", Door32Sys(4));
      drop = "door32.sys";
    } else {
      WriteFile("door.sys", DoorSys());
      drop = "door.sys";
    }
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/" + drop + "\r\n" +
                              (on == On::kSerial ? "COMPORT=1\r\n" : "") + extra);
    DoorInit("DOOR.CFG");
    start_ms_ = fake_.clock.NowMs();
  }
  // The caller's line: the one opened, or the terminal of standard I/O.
  FakeLine& line() { return on_ == On::kTerminal ? *terminal_ : lines_->line(); }
  std::string ErrorFile() const { return ReadFile("test.err"); }
  int64_t Elapsed() { return fake_.clock.NowMs() - start_ms_; }
  int RoomWaits() const {
    int count = 0;
    for (const testing::FakeWait& wait : fake_.waits()) count += wait.for_room ? 1 : 0;
    return count;
  }

  std::unique_ptr<FakeLineOpener> lines_;
  std::unique_ptr<FakeLine> terminal_;
  On on_ = On::kSocket;
  int64_t start_ms_ = 0;
};

// Each way a wait for room ends, on the line kinds whose hang-up is told
// (a socket) and asked for (a serial port, here also behind CHARSET=UTF-8).
TEST_F(StuckOutputTest, AWaitForRoomEndsAsTheMenuWouldEnd) {
  struct Case {
    const char* what;
    On on;
    std::string extra;
    int64_t drop_after_ms;  // the line hangs up then; -1: never
    int exit_code;
    std::string log;
    int64_t ends_from_ms;  // the door ends between these, from the start
    int64_t ends_by_ms;
    bool takes_short_writes = false;  // as a pty does with a full buffer
  };
  // The report's first lines (its last says when, and for whom).
  const std::string time_log = "Error # 3 occured within the DoorKit SUB.\r\n      * Time limit exceeded!\r\n";
  const std::string hang_up_log =
      "Error # 7 occured within the DoorKit SUB.\r\n      * Carrier lost: the line has hung up.\r\n";
  const Case cases[] = {
      // The closing texts have their short chance, and no 5-second pause.
      {"the time limit, a socket", On::kSocket, "MAXTIME=1\r\nKBTIME=10\r\n", -1, 3, time_log, kMinuteMs,
       kMinuteMs + kClosingOutputMs},
      {"the time limit, a serial port", On::kSerial, "MAXTIME=1\r\nKBTIME=10\r\n", -1, 3, time_log, kMinuteMs,
       kMinuteMs + kClosingOutputMs},
      {"the time limit, standard I/O on a terminal", On::kTerminal, "MAXTIME=1\r\nKBTIME=10\r\n", -1, 3, time_log,
       kMinuteMs, kMinuteMs + kClosingOutputMs},
      {"the keyboard limit, standard I/O on a terminal", On::kTerminal, "MAXTIME=10\r\nKBTIME=1\r\n", -1, 3, time_log,
       kMinuteMs, kMinuteMs + kClosingOutputMs},
      {"the keyboard limit, a socket", On::kSocket, "MAXTIME=10\r\nKBTIME=1\r\n", -1, 3, time_log, kMinuteMs,
       kMinuteMs + kClosingOutputMs},
      // A pty with a full buffer refuses the screen's pieces but takes the
      // closing texts' short lines: they go out, and still no pause.
      {"the time limit, a line that still takes short writes", On::kTerminal, "MAXTIME=1\r\nKBTIME=10\r\n", -1, 3,
       time_log, kMinuteMs, kMinuteMs + kClosingOutputMs, true},
      {"the socket's peer closes", On::kSocket, "", 2500, 7, hang_up_log, 2500, 2500},
      {"carrier drops on a serial port", On::kSerial, "", 2500, 7, hang_up_log, 2500, 3500},
      {"carrier drops on a serial port speaking UTF-8", On::kSerial, "CHARSET=UTF-8\r\n", 2500, 7, hang_up_log, 2500,
       3500},
  };
  for (const Case& c : cases) {
    Start(c.on, c.extra);
    line().TakeOnly(1000);
    if (c.takes_short_writes) line().TakeShortWritesUpTo(100);
    if (c.drop_after_ms >= 0) line().DropCarrierAfter(c.drop_after_ms);
    const int64_t slept = fake_.clock.slept_ms();
    EXPECT_EQ(Run([] { PrintText(7, 1, LargeText()); }), c.exit_code) << c.what;
    EXPECT_TRUE(ErrorFile().starts_with(c.log)) << c.what << ": " << ErrorFile();
    EXPECT_GE(Elapsed(), c.ends_from_ms) << c.what;
    EXPECT_LE(Elapsed(), c.ends_by_ms) << c.what;
    EXPECT_EQ(fake_.clock.slept_ms(), slept) << c.what << ": no pause for a caller who cannot read it";
    if (c.takes_short_writes) {
      EXPECT_TRUE(line().output().ends_with("Returning to the Wren Valley\r\n")) << c.what;
    } else {
      EXPECT_EQ(line().output().size(), 1000u) << c.what;
    }
  }
}

// A caller who reads slowly, a little at a time, is not ended by the
// keyboard limit while the line takes bytes: reading counts as being there.
TEST_F(StuckOutputTest, ASlowReaderIsNotCutOff) {
  Start(On::kSocket, "KBTIME=1\r\n");
  line().TakeOnly(0);
  line().Trickle(40000, 1000);
  const std::string text(5000, 'x');
  EXPECT_EQ(Run([&] { PrintText(7, 0, text); }), -1);
  EXPECT_GE(Elapsed(), 5 * 40000);
  EXPECT_NE(line().output().find(text), std::string::npos);
  EXPECT_EQ(ErrorFile(), "");
}

// While the line takes nothing, the kit hands it one piece at a time (a
// wrapper's conversion of at most kOutputPieceBytes), and sleeps rather
// than tries again and again.
TEST_F(StuckOutputTest, WhatTheKitHoldsStaysBounded) {
  struct Case {
    const char* what;
    std::string extra;
    size_t bound;  // the most bytes offered at once
  };
  const Case cases[] = {
      {"telnet", "", 2 * kOutputPieceBytes},
      {"telnet and UTF-8", "CHARSET=UTF-8\r\n", 2 * 3 * kOutputPieceBytes},
      {"plain", "TELNET=NO\r\n", kOutputPieceBytes},
  };
  for (const Case& c : cases) {
    Start(On::kSocket, "MAXTIME=1\r\n" + c.extra);
    line().TakeOnly(0);
    fake_.ClearWaits();
    // Box characters (3 bytes in UTF-8) and 0xFF (doubled by telnet).
    EXPECT_EQ(Run([] { PrintText(7, 1, LargeText('\xff') + LargeText('\xdb')); }), 3) << c.what;
    EXPECT_LE(line().largest_offer(), c.bound) << c.what;
    EXPECT_GT(line().largest_offer(), 0u) << c.what;
    EXPECT_LE(RoomWaits(), 3) << c.what;
    EXPECT_LE(line().refused_writes(), 6) << c.what;
  }
}

// Telnet's answers that the line did not take while the caller typed move
// on as soon as it has room, in the wait for the next key.
TEST_F(StuckOutputTest, HeldAnswersMoveOnInTheKeyWait) {
  Start(On::kSocket, "");
  line().TakeOnly(0);
  line().TakeAgainAfter(5000);
  line().caller().Type("\xff\xfb\x18");  // WILL TERMINAL-TYPE
  line().caller().TypeAfter(10000, "k");
  std::string key;
  EXPECT_EQ(Run([&] { key = GetKey(); }), -1);
  EXPECT_EQ(key, "k");
  EXPECT_NE(line().output().find("\xff\xfe\x18"), std::string::npos) << "DONT TERMINAL-TYPE";
}

// ExitDoor's closing line to a caller who reads nothing is dropped after
// its short chance; the door's own exit code stands.
TEST_F(StuckOutputTest, TheClosingLineIsDroppedInTime) {
  Start(On::kSocket, "");
  line().TakeOnly(0);
  EXPECT_EQ(Run([] { ExitDoor(0); }), 0);
  EXPECT_LE(Elapsed(), kClosingOutputMs);
  EXPECT_EQ(ErrorFile(), "");
}

// The kit's retries of a file read pause in the kit's wait: the caller's
// line hanging up ends them at once.
TEST_F(StuckOutputTest, RetriesOfAFileEndAtAHangUp) {
  Start(On::kSerial, "");
  WriteFile("menu.ans", "[menu]");
  fake_.files().Fail(fileseam::Call::kRead, "menu.ans", EIO, -1);
  line().DropCarrierAfter(2500);
  EXPECT_EQ(Run([] { PrintFile(-2, "MENU.ANS"); }), 7);
  EXPECT_LE(Elapsed(), 3500);
  EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the PrintFile SUB.\r\n      * Carrier lost: "))
      << ErrorFile();
}

}  // namespace
}  // namespace doorkit
