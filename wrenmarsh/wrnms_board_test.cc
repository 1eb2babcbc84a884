// End-to-end runs of the real wrnms in board mode, as a Linux board starts
// it at logon: the caller on standard input and output, on a telnet socket
// handed over in DOOR32.SYS, or on a serial port (a pty standing in for it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::LineEnd;
using doorkit::testing::OpenCallerSocket;
using doorkit::testing::OpenPortStandIn;
using doorkit::testing::PtyProcess;

constexpr char kClosingLine[] = "Returning to the Wren Valley BBS\r\n";

class WrnmsBoardTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  // The sample caller saved private file area 4 and private conference 4,
  // and may use both: both become current.
  void ExpectSavedPairApplied() const {
    EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
    EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 4), 4);
  }
  static std::string DoorSys(const std::string& graphics) {
    std::string text;
    for (int line = 1; line <= 31; ++line) {
      std::string value;
      if (line == 1) value = "COM2:";
      if (line == 2 || line == 5) value = "57600";
      if (line == 10) value = "Ada Reed";
      if (line == 19) value = "30";
      if (line == 20) value = graphics;
      text += value + "\r\n";
    }
    return text;
  }

  const std::string wrnms_ = DOORS_BIN_DIR "/wrnms";
};

// DEBUG without a terminal, as a script or ssh without one runs it: the
// report is written (with the drop file, the line as the door would use it,
// and the exclusion lists) and the program ends with 7, not at the name
// question.
TEST_F(WrnmsBoardTest, DebugWithoutATerminalWritesItsReport) {
  UseDropFile("door32.sys", "2\n-1\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1\n");
  ExpectDebugReportWithoutATerminal(wrnms_, "wrnms.err");
}

TEST_F(WrnmsBoardTest, PlainCallerOnStandardIo) {
  UseDropFile("DOOR.SYS", DoorSys("NG"));
  PtyProcess door(wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  ExpectSavedPairApplied();
  EXPECT_NE(door.output().find(kClosingLine), std::string::npos) << door.output();
  EXPECT_EQ(door.output().find('\x1b'), std::string::npos) << door.output();
  EXPECT_EQ(Read("door/wrnms.err"), "");
}

TEST_F(WrnmsBoardTest, AnsiCallerOnATelnetSocket) {
  int door_end = -1;
  std::unique_ptr<LineEnd> caller = OpenCallerSocket(door_end);
  UseDropFile("door32.sys", Door32Sys(door_end));
  PtyProcess door(wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, {door_end});
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  ExpectSavedPairApplied();
  EXPECT_TRUE(caller->WaitFor(std::string("\x1b[0;37;40m\r\n") + kClosingLine)) << caller->output();
  EXPECT_EQ(Read("door/wrnms.err"), "");
}

TEST_F(WrnmsBoardTest, CallerOnASerialPort) {
  std::string device;
  std::unique_ptr<LineEnd> modem = OpenPortStandIn(device);
  UseDropFile("DOOR.SYS", DoorSys("GR"), "COMPORT=" + device + "\r\n");
  PtyProcess door(wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  ExpectSavedPairApplied();
  EXPECT_TRUE(modem->WaitFor(kClosingLine)) << modem->output();
}

TEST_F(WrnmsBoardTest, CallerGoneAtTheStartChangesNothing) {
  int door_end = -1;
  std::unique_ptr<LineEnd> caller = OpenCallerSocket(door_end);
  caller->Close();
  UseDropFile("door32.sys", Door32Sys(door_end));
  const std::string before = Read("board/node1/NWORK/DOORS.TMP");
  PtyProcess door(wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, {door_end});
  EXPECT_EQ(door.WaitForExit(), 7) << door.output();
  EXPECT_EQ(Read("board/node1/NWORK/DOORS.TMP"), before);
  EXPECT_TRUE(Read("door/wrnms.err").starts_with("Error # 7 occured within the DoorKit SUB.\r\n      * Carrier lost: "))
      << Read("door/wrnms.err");
}

// Standard output or standard error a pipe whose reader has gone, as when
// a board's process that reads the door dies: the door must see its write
// fail and end with its own code, not be killed by SIGPIPE (which the kit
// ignores whenever standard output is a pipe or socket, and for standard
// error before its first line for the sysop). The sysop's line is made by
// an error file that cannot be written (a directory of its name) and a
// DOORS.TMP that is missing, which the door logs and ends with 0.
TEST_F(WrnmsBoardTest, APipeWhoseReaderIsGoneEndsTheDoorNotASignal) {
  UseDropFile("DOOR.SYS", DoorSys("GR"));
  auto run = [this](int out_fd, int err_fd) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      if (null < 0 || chdir(DoorDir().c_str()) != 0) _exit(126);
      dup2(null, 0);
      dup2(out_fd < 0 ? null : out_fd, 1);
      dup2(err_fd < 0 ? null : err_fd, 2);
      execl(wrnms_.c_str(), wrnms_.c_str(), "DOOR.CFG", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return status;
  };
  for (const bool on_standard_error : {false, true}) {
    if (on_standard_error) {
      ASSERT_EQ(std::system(("rm '" + DoorDir() + "/../board/node1/NWORK/DOORS.TMP' && rm -f '" + DoorDir() +
                             "/wrnms.err' && mkdir '" + DoorDir() + "/wrnms.err'")
                                .c_str()),
                0);
      // With a reader, the line for the sysop is there.
      const std::string seen = DoorDir() + "/stderr.out";
      const int file = open(seen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(file, 0);
      const int status = run(-1, file);
      close(file);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_NE(Read("door/stderr.out").find("DOORS.TMP"), std::string::npos) << Read("door/stderr.out");
    }
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    close(pipe_ends[0]);
    const int status = on_standard_error ? run(-1, pipe_ends[1]) : run(pipe_ends[1], -1);
    close(pipe_ends[1]);
    EXPECT_TRUE(WIFEXITED(status)) << (on_standard_error ? "standard error: " : "standard output: ")
                                   << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
}

}  // namespace
