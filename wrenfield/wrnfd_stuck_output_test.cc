// The real wrnfd with a caller who stops reading, on each line a board can
// give it (a socket handed over in DOOR32.SYS, the door's own pty as
// standard I/O, a pty standing in for a serial port): the door waits for
// the line in its one wait, so one SIGHUP ends it within a second, the line
// hanging up (or a socket's caller half-closing it) is carrier lost, and the
// board's files stay as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::LineEnd;
using doorkit::testing::OpenCallerSocket;
using doorkit::testing::OpenCallerTcpSocket;
using doorkit::testing::OpenPortStandIn;
using doorkit::testing::PtyProcess;

constexpr char kScreenLine[] = "A screen far larger than any line can take at once.\r\n";

// A 52-line DOOR.SYS for the sample board's caller on node 1.
std::string DoorSys() {
  return doorkit::testing::TextDropFile(
      52, {{1, "COM1:"}, {2, "38400"}, {4, "1"}, {5, "38400"}, {10, "Ada Reed"}, {18, "1800"}, {19, "30"}, {20, "GR"}},
      "\n");
}

// True when the process has ended within timeout_ms; it is left to be
// reaped (WaitForExit), and nothing of its output is read meanwhile.
bool EndsWithin(pid_t pid, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

enum class Line { kSocket, kTcpSocket, kStandardIo, kSerialPort };
enum class End { kSighup, kHangUp, kHalfClose };

class WrnfdStuckOutputTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  // The board's files a door may write.
  std::string BoardFiles() const {
    return Read("board/main/MWORK/USERS.DAT") + Read("board/main/MWORK/USERS.SPF") +
           Read("board/main/MWORK/USERS.SPM") + Read("board/node1/NWORK/DOORS.TMP");
  }
  void UseLargeScreen() const {
    std::string screen;
    while (screen.size() < (4u << 20)) screen += kScreenLine;
    std::ofstream(DoorDir() + "/main.ans", std::ios::binary) << screen;
  }
  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_F(WrnfdStuckOutputTest, ACallerWhoReadsNothingIsEndedBySighupOrAHangUp) {
  struct Case {
    const char* what;
    Line line;
    End end;
    const char* detail;  // the error file's second line begins so
  };
  const Case cases[] = {
      {"SIGHUP, socket", Line::kSocket, End::kSighup, "      * Carrier lost: SIGHUP received."},
      {"SIGHUP, standard I/O", Line::kStandardIo, End::kSighup, "      * Carrier lost: SIGHUP received."},
      {"SIGHUP, serial port", Line::kSerialPort, End::kSighup, "      * Carrier lost: SIGHUP received."},
      {"the socket closed", Line::kSocket, End::kHangUp, "      * Carrier lost: "},
      {"the terminal hung up", Line::kStandardIo, End::kHangUp, "      * Carrier lost: "},
      {"the serial port hung up", Line::kSerialPort, End::kHangUp, "      * Carrier lost: "},
      // The caller's FIN while output waits is seen at once, as at the menu.
      {"the socket half-closed", Line::kSocket, End::kHalfClose, "      * Carrier lost: "},
      {"the TCP connection half-closed", Line::kTcpSocket, End::kHalfClose, "      * Carrier lost: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    UseLargeScreen();
    std::unique_ptr<LineEnd> far_end;
    std::vector<int> handed_over;
    if (c.line == Line::kSocket || c.line == Line::kTcpSocket) {
      int door_end = -1;
      far_end = c.line == Line::kSocket ? OpenCallerSocket(door_end) : OpenCallerTcpSocket(door_end);
      handed_over.push_back(door_end);
      UseDropFileAs("door32.sys", Door32Sys(door_end), "DOOR32.SYS");
    } else if (c.line == Line::kSerialPort) {
      std::string device;
      far_end = OpenPortStandIn(device);
      UseDropFileAs("door.sys", DoorSys(), "DOOR.SYS", "COMPORT=" + device + "\r\n");
    } else {
      UseDropFileAs("door.sys", DoorSys(), "DOOR.SYS");
    }
    const std::string board_before = BoardFiles();
    PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, handed_over);
    // The screen has begun to arrive; from now on nothing is read, and the
    // door's write of it stops once the line's buffers are full.
    if (far_end) {
      ASSERT_TRUE(far_end->WaitFor(kScreenLine)) << far_end->output().substr(0, 200);
    } else {
      ASSERT_TRUE(door.WaitFor(kScreenLine)) << door.output().substr(0, 200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(EndsWithin(door.pid(), 0));
    if (c.end == End::kSighup) {
      door.Signal(SIGHUP);
    } else if (c.end == End::kHalfClose) {
      far_end->HalfClose();
    } else if (far_end) {
      far_end->Close();
    } else {
      door.HangUp();
    }
    EXPECT_TRUE(EndsWithin(door.pid(), 1000));
    EXPECT_EQ(door.WaitForExit(5000), 7);
    const std::string log = Read("door/wrnfd.err");
    EXPECT_TRUE(log.starts_with(std::string("Error # 7 occured within the DoorKit SUB.\r\n") + c.detail)) << log;
    EXPECT_EQ(BoardFiles(), board_before);
  }
}

// The time limit on each line, with the real clock: a minute. These run
// apart from the test command (label "minute", `ctest --preset minute`),
// which CI runs beside the sanitizer build; the test command itself shows
// the same limits on the kit's fake clock (doorkit/kit/stuck_output_test.cc).
class WrnfdStuckOutputMinuteTest : public WrnfdStuckOutputTest, public testing::WithParamInterface<Line> {};

TEST_P(WrnfdStuckOutputMinuteTest, DISABLED_AOneMinuteTimeLimitEndsACallerWhoReadsNothing) {
  UseLargeScreen();
  std::unique_ptr<LineEnd> far_end;
  std::vector<int> handed_over;
  if (GetParam() == Line::kSocket) {
    int door_end = -1;
    far_end = OpenCallerSocket(door_end);
    handed_over.push_back(door_end);
    UseDropFileAs("door32.sys", Door32Sys(door_end), "DOOR32.SYS", "MAXTIME=1\r\n");
  } else if (GetParam() == Line::kSerialPort) {
    std::string device;
    far_end = OpenPortStandIn(device);
    UseDropFileAs("door.sys", DoorSys(), "DOOR.SYS", "COMPORT=" + device + "\r\nMAXTIME=1\r\n");
  } else {
    UseDropFileAs("door.sys", DoorSys(), "DOOR.SYS", "MAXTIME=1\r\n");
  }
  const std::string board_before = BoardFiles();
  const auto started = std::chrono::steady_clock::now();
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, handed_over);
  if (far_end) {
    ASSERT_TRUE(far_end->WaitFor(kScreenLine)) << far_end->output().substr(0, 200);
  } else {
    ASSERT_TRUE(door.WaitFor(kScreenLine)) << door.output().substr(0, 200);
  }
  // Nothing more is read: the door must end by its minute alone.
  EXPECT_FALSE(EndsWithin(door.pid(), 58000));
  EXPECT_TRUE(EndsWithin(door.pid(), 10000));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(door.WaitForExit(5000), 3);
  EXPECT_GE(seconds, 59.5);
  // The minute and the closing texts' short chance, with no 5-second pause:
  // nobody reads it (a pty with a full buffer still takes the texts' short
  // lines, and used to be given the pause for them).
  EXPECT_LE(seconds, 62.5);
  const std::string log = Read("door/wrnfd.err");
  EXPECT_NE(log.find("      * Time limit exceeded!\r\n"), std::string::npos) << log;
  EXPECT_EQ(BoardFiles(), board_before);
}

INSTANTIATE_TEST_SUITE_P(EachLine, WrnfdStuckOutputMinuteTest,
                         testing::Values(Line::kSocket, Line::kStandardIo, Line::kSerialPort),
                         [](const testing::TestParamInfo<Line>& line) {
                           switch (line.param) {
                             case Line::kSocket: return std::string("Socket");
                             case Line::kTcpSocket: return std::string("TcpSocket");
                             case Line::kStandardIo: return std::string("StandardIo");
                             case Line::kSerialPort: return std::string("SerialPort");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
