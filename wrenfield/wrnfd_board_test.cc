// End-to-end runs of the real wrnfd in board mode, as a Linux board starts
// it: the caller on the program's standard input and output (a pty), on a
// telnet socket handed over in DOOR32.SYS, or on a serial port (a pty
// standing in for it); and the caller hanging up at the menu, at a prompt
// and during a pause.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/log_text.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::LineEnd;
using doorkit::testing::MaskStamps;
using doorkit::testing::OpenCallerSocket;
using doorkit::testing::OpenPortStandIn;
using doorkit::testing::PtyProcess;

constexpr char kMenuPrompt[] = "Your choice (1-6): ";

// A 52-line DOOR.SYS for the sample board's caller, with LF line ends as a
// native door on Linux gets it.
std::string DoorSys(const std::string& graphics) {
  std::string text;
  for (int line = 1; line <= 52; ++line) {
    std::string value;
    if (line == 1) value = "COM1:";
    if (line == 2 || line == 5) value = "38400";
    if (line == 4) value = "1";  // the node
    if (line == 10) value = "Ada Reed";
    if (line == 18) value = "1800";
    if (line == 19) value = "30";
    if (line == 20) value = graphics;
    text += value + "\n";
  }
  return text;
}

class WrnfdBoardTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  std::string ErrorFile() const { return Read("door/wrnfd.err"); }
  // A screen as the kit sends it: up to its ^Z (the sample screens have
  // CR LF line ends already).
  std::string Screen(const std::string& name) const {
    const std::string bytes = Read("door/" + name);
    return bytes.substr(0, bytes.find('\x1a'));
  }
  // Waits for the caller on a line to see `text`, reading the door's own
  // terminal meanwhile: the sysop's local view writes there.
  static bool CallerSees(LineEnd& line, PtyProcess& door, const std::string& text, size_t from = 0) {
    for (int round = 0; round < 200; ++round) {
      if (line.WaitFor(text, 40, from)) return true;
      door.Drain(10);
    }
    return false;
  }
  static bool TerminalIsCooked(const termios& settings) {
    return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO) && (settings.c_oflag & OPOST);
  }

  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_F(WrnfdBoardTest, PlainCallerOnStandardIoSeesTheAscScreenAndNoEscapeByte) {
  UseDropFileAs("door.sys", DoorSys("NG"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(kMenuPrompt)) << door.output();
  door.Send("5");
  ASSERT_TRUE(door.WaitFor("Press any key to continue: ")) << door.output();
  const size_t shown = door.output().size();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor(kMenuPrompt, 10000, shown)) << door.output();
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_NE(door.output().find(Screen("main.asc")), std::string::npos) << door.output();
  EXPECT_EQ(door.output().find('\x1b'), std::string::npos);
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  EXPECT_EQ(ErrorFile(), "");
}

// MAINNODE pointing at MWORK itself: the board's files are not where the
// door looks. With the caller on standard I/O, the reason is the sysop's
// business: it is in the error file with the date and time, and the caller
// sees only the way back to the board.
TEST_F(WrnfdBoardTest, RunTimeErrorIsInTheErrorFileAndNotOnTheCallersLine) {
  std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary)
      << "BBSNAME=Wren Valley BBS\r\nMAINNODE=../board/main/MWORK\r\nTHISNODE=../board/node1\r\n";
  UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 20) << door.output();
  EXPECT_NE(door.output().find("Returning to the Wren Valley BBS"), std::string::npos) << door.output();
  EXPECT_EQ(door.output().find("MWORK"), std::string::npos) << door.output();
  EXPECT_EQ(door.output().find("No such file"), std::string::npos) << door.output();
  const std::string log = MaskStamps(ErrorFile());
  EXPECT_TRUE(log.starts_with("Error 20 - ")) << log;
  EXPECT_NE(log.find("/MWORK/MWORK/"), std::string::npos) << log;
  EXPECT_NE(log.find(": No such file or directory; configuration "), std::string::npos) << log;
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
}

// A MAINNODE that is there but holds no MWORK passes the installation
// check; the first read below it says in plain words what MAINNODE must
// be, and keeps the library's call and path in the detail line.
TEST_F(WrnfdBoardTest, AMainNodeWithoutMworkIsSaidInPlainWords) {
  struct Case {
    const char* main_node;
    const char* reason;
  };
  for (const Case& c :
       {Case{"../board/main/MWORK", "No such file or directory"}, Case{"../board/node1", "No such file or directory"},
        Case{"../board/main/MWORK/USERS.DAT", "Not a directory"}}) {
    SCOPED_TRACE(c.main_node);
    std::filesystem::remove(DoorDir() + "/wrnfd.err");
    std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary)
        << "BBSNAME=Wren Valley BBS\r\nMAINNODE=" << c.main_node << "\r\nTHISNODE=../board/node1\r\n";
    UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS");
    PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
    EXPECT_EQ(door.WaitForExit(), 20) << door.output();
    const std::string log = MaskStamps(ErrorFile());
    EXPECT_TRUE(log.starts_with("Error 20 - USERS.DAT not found below MAINNODE " + std::string(c.main_node) +
                                ": MAINNODE must be the directory that holds MWORK. MM-DD-YYYY HH:MM:SS\r\n"
                                "      * UsersOpenReadShared: cannot open " +
                                std::string(c.main_node) + "/MWORK/USERS.DAT: " + c.reason + "; configuration "))
        << log;
  }
}

// The drop file names a caller DOORS.TMP does not (node 2's drop file in
// node 1's configuration). Written together, as a board of this system
// writes them, that is crossed node files and is noted; with DOORS.TMP
// left from the set-up, as boards that write none leave it, nothing is
// said. Either way the door goes on with DOORS.TMP's caller.
TEST_F(WrnfdBoardTest, ACallerOtherThanDoorsTmpsIsNotedWhereTheBoardWritesBoth) {
  struct Case {
    const char* name;
    const char* drop_caller;
    const char* doors_tmp_age;  // for touch -d
    bool noted;
  };
  for (const Case& c :
       {Case{"written together", "Ben Marsh", "now", true}, Case{"the same caller", "Ada Reed", "now", false},
        Case{"DOORS.TMP from the set-up", "Ben Marsh", "2 days ago", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::string drop = DoorSys("NG");
    drop.replace(drop.find("Ada Reed"), 8, c.drop_caller);
    UseDropFileAs("DOOR.SYS", drop, "DOOR.SYS");
    ASSERT_EQ(
        std::system(
            ("touch -d '" + std::string(c.doors_tmp_age) + "' '" + root_ + "/board/node1/NWORK/DOORS.TMP'").c_str()),
        0);
    PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
    ASSERT_TRUE(door.WaitFor(kMenuPrompt)) << door.output();
    door.Send("6");
    EXPECT_EQ(door.WaitForExit(), 0) << door.output();
    const std::string log = ErrorFile();
    if (c.noted) {
      EXPECT_TRUE(
          log.starts_with("Note - the drop file " + root_ +
                          "/board/node1/DOOR.SYS names the caller Ben Marsh, but ../board/node1/NWORK/DOORS.TMP, "
                          "written with it, names user record 2, Ada Reed: this node's files may be crossed"))
          << log;
      EXPECT_NE(log.find("the door goes on with Ada Reed, as DOORS.TMP says."), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

// A kit fatal error on a board says when, on which node and for whom, so a
// shared error file of a multi-node board tells the sessions apart.
TEST_F(WrnfdBoardTest, KitFatalErrorNamesTheDateTheNodeAndTheCaller) {
  UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS", "KBTIME=0\r\n");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 3) << door.output();
  EXPECT_EQ(MaskStamps(ErrorFile()),
            "Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"
            "  At MM-DD-YYYY HH:MM:SS, node 1, caller Ada Reed\r\n");
  EXPECT_NE(ErrorFile(), MaskStamps(ErrorFile()));  // a real date and time stood there
}

// DEBUG without a terminal, as a script or ssh without one runs it: the
// report is written (with the drop file, the line as the door would use it,
// and the exclusion lists) and the program ends with 7, not at the name
// question.
TEST_F(WrnfdBoardTest, DebugWithoutATerminalWritesItsReport) {
  UseDropFileAs("door32.sys", "2\n-1\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1\n", "DOOR32.SYS");
  ExpectDebugReportWithoutATerminal(wrnfd_, "wrnfd.err");
}

// Any node's file can be tried at the console: DEBUG and a node file's
// name reports that file's settings and its drop file, not the first *.CFG
// of the directory, and LOCAL with a name that is not there is the kit's
// missing-file error naming it.
// The two words as a console runs them, and what the error file must hold
// in order; each case is a test of its own, so their kit pauses overlap.
struct NamedNodeFileCase {
  const char* name;
  std::vector<std::string> words;
  int exit_code;
  std::vector<std::string> logged;
};

class WrnfdNamedNodeFileTest : public WrnfdBoardTest, public ::testing::WithParamInterface<NamedNodeFileCase> {};

TEST_P(WrnfdNamedNodeFileTest, ReportsThatFile) {
  const NamedNodeFileCase& c = GetParam();
  std::ofstream(root_ + "/board/node1/DOOR32.SYS", std::ios::binary) << Door32Sys(-1);
  std::ofstream(DoorDir() + "/NODE3.CFG", std::ios::binary)
      << Read("door/DOOR.CFG") << "\r\nBBSNAME=Node Three\r\nDOORFILE=" << root_ << "/board/node1/DOOR32.SYS\r\n";
  std::filesystem::remove(DoorDir() + "/wrnfd.err");
  const std::string command = "cd '" + DoorDir() + "' && '" + wrnfd_ + "' " + c.words.front() + " " + c.words.back() +
                              " </dev/null >debug.out 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
  const std::string log = ErrorFile();
  size_t from = 0;
  for (const std::string& line : c.logged) {
    const size_t at = log.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n" << log;
    if (at != std::string::npos) from = at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleWords, WrnfdNamedNodeFileTest,
    ::testing::Values(NamedNodeFileCase{"DebugOfNode3",
                                        {"DEBUG", "NODE3.CFG"},
                                        7,
                                        {"  Config file ..... NODE3.CFG\r\n", "  Caller .......... Ada Reed\r\n",
                                         "  BBSNAME= ........ \"Node Three\"\r\n"}},
                      NamedNodeFileCase{
                          "LocalOfAMissingFile", {"LOCAL", "NODE9.CFG"}, 4, {"      * NODE9.CFG file not found.\r\n"}}),
    [](const ::testing::TestParamInfo<NamedNodeFileCase>& param) { return std::string(param.param.name); });

// A board that runs "wrnfd DEBUG" as a standard-I/O door: the terminal is
// the caller's, nobody there is asked a name, and the report is written at
// once with the drop file's caller.
TEST_F(WrnfdBoardTest, DebugOnTheCallersPtyAsksNoName) {
  UseDropFileAs("DOOR.SYS", DoorSys("GR"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DEBUG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(10000), 7) << door.output();
  EXPECT_EQ(door.output().find("Enter First & Last name"), std::string::npos) << door.output();
  EXPECT_NE(ErrorFile().find("  Caller .......... Ada Reed\r\n"), std::string::npos) << ErrorFile();
}

TEST_F(WrnfdBoardTest, AnsiCallerOnStandardIoGetsTheAnsScreenByteForByte) {
  UseDropFileAs("DOOR.SYS", DoorSys("GR"), "DOOR.SYS");
  // The locale says UTF-8, but the caller's terminal takes the screen's CP437.
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(kMenuPrompt)) << door.output();
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_NE(door.output().find(Screen("main.ans")), std::string::npos);
}

TEST_F(WrnfdBoardTest, CallerOnATelnetSocketFromDoor32) {
  int door_end = -1;
  std::unique_ptr<LineEnd> caller = OpenCallerSocket(door_end);
  UseDropFileAs("door32.sys", Door32Sys(door_end), "DOOR32.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, {door_end});

  caller->Send("\xff\xfb\x18\xff\xfd\x01");  // the client offers its terminal type and asks for echo
  ASSERT_TRUE(CallerSees(*caller, door, kMenuPrompt)) << caller->output();
  EXPECT_TRUE(CallerSees(*caller, door, "\xff\xfe\x18")) << "DONT TERMINAL-TYPE";
  EXPECT_TRUE(caller->output().starts_with("\xff\xfb\x01\xff\xfb\x03")) << "WILL ECHO, WILL SGA first";
  EXPECT_EQ(caller->output().find("\xff\xfc\x01"), std::string::npos) << "DO ECHO accepted, never WONT ECHO";
  EXPECT_NE(caller->output().find(Screen("main.ans")), std::string::npos);
  // The sysop's terminal shows the same menu through the local view.
  EXPECT_TRUE(door.WaitFor("Your choice")) << door.output();

  caller->Send("5");
  ASSERT_TRUE(CallerSees(*caller, door, "Press any key to continue: ")) << caller->output();
  const size_t shown = caller->output().size();
  caller->Send(std::string("\r\0", 2));  // telnet's Enter
  ASSERT_TRUE(CallerSees(*caller, door, kMenuPrompt, shown)) << caller->output();
  caller->Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(caller->WaitFor("Returning to the Wren Valley BBS"));
  EXPECT_EQ(ErrorFile(), "");
}

TEST_F(WrnfdBoardTest, CallerOnASerialPort) {
  std::string device;
  std::unique_ptr<LineEnd> modem = OpenPortStandIn(device);
  UseDropFileAs("DORINFO1.DEF",
                "Wren Valley BBS\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n0\r\nADA\r\nREED\r\n"
                "Here\r\n1\r\n20\r\n30\r\n",
                "DORINFO1.DEF", "COMPORT=" + device + "\r\n");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(CallerSees(*modem, door, kMenuPrompt)) << modem->output() << door.output();
  EXPECT_NE(modem->output().find(Screen("main.ans")), std::string::npos);
  EXPECT_TRUE(door.WaitFor("Your choice")) << door.output();  // the local view
  modem->Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_EQ(ErrorFile(), "");
}

TEST_F(WrnfdBoardTest, HangUpAtTheMenuOnStandardIo) {
  UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(Screen("main.ans"))) << door.output();  // all of it: the door waits at the menu
  door.HangUp();
  EXPECT_EQ(door.WaitForExit(5000), 7);
  EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: "))
      << ErrorFile();
}

TEST_F(WrnfdBoardTest, HangUpSignalsAtTheMenuEndItInOrder) {
  UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(Screen("main.ans"))) << door.output();
  // A board's hang-up can come as several signals at once.
  door.Signal(SIGHUP);
  door.Signal(SIGHUP);
  door.Signal(SIGTERM);
  EXPECT_EQ(door.WaitForExit(5000), 7);
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  // Which of them the door took first is the kernel's choice.
  const std::string log = ErrorFile();
  EXPECT_TRUE(log.starts_with("Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: SIG")) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);  // one report only, with its date and caller
}

TEST_F(WrnfdBoardTest, HangUpAtAPromptOnTheSocket) {
  int door_end = -1;
  std::unique_ptr<LineEnd> caller = OpenCallerSocket(door_end);
  UseDropFileAs("door32.sys", Door32Sys(door_end), "door32.sys");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {}, {door_end});
  ASSERT_TRUE(CallerSees(*caller, door, kMenuPrompt)) << caller->output();
  // As a telnet client does, the caller agrees to the door's echo with its
  // first key (keys alone would be noted as a socket of plain bytes).
  caller->Send(
      "\xff\xfd\x01"
      "2");
  // The prompt, then the colour of what is typed: the door waits for a key.
  ASSERT_TRUE(CallerSees(*caller, door, "('0' to abort)? \x1b[0;1;37;40m")) << caller->output();
  caller->Close();
  EXPECT_EQ(door.WaitForExit(5000), 7);
  EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the InputLine SUB.\r\n      * Carrier lost: "))
      << ErrorFile();
}

TEST_F(WrnfdBoardTest, HangUpDuringAPauseEndsItAtOnce) {
  UseDropFileAs("door.sys", DoorSys("GR"), "DOOR.SYS");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(kMenuPrompt)) << door.output();
  door.Send("2");
  ASSERT_TRUE(door.WaitFor("There are  6 file areas.")) << door.output();
  door.Send("5\r");  // a level-100 area: refused, then a 7-second pause
  ASSERT_TRUE(door.WaitFor("have the security level for file area  5\r\n")) << door.output();
  door.HangUp();
  // Well before the pause would have ended by itself.
  EXPECT_EQ(door.WaitForExit(4000), 7);
  EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the Pause SUB.\r\n      * Carrier lost: "))
      << ErrorFile();
}

TEST_F(WrnfdBoardTest, CarrierDropOnTheSerialPort) {
  std::string device;
  std::unique_ptr<LineEnd> modem = OpenPortStandIn(device);
  UseDropFileAs("DOOR.SYS", DoorSys("GR"), "DOOR.SYS", "COMPORT=" + device + "\r\n");
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(CallerSees(*modem, door, Screen("main.ans"))) << modem->output() << door.output();
  modem->Close();
  EXPECT_EQ(door.WaitForExit(5000), 7);
  EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: "))
      << ErrorFile();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));  // the sysop's console is put back
}

}  // namespace
