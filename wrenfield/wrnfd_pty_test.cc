// End-to-end runs of the real wrnfd on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>

#include "doorcommon/door_files.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/log_text.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

class WrnfdTerminalTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  static bool TerminalIsCooked(const termios& settings) {
    return (settings.c_lflag & ICANON) && (settings.c_lflag & ECHO) && (settings.c_oflag & OPOST);
  }

  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_F(WrnfdTerminalTest, ACallerLooksThenChoosesAFileAreaOnTheSampleBoard) {
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Send("5");
  ASSERT_TRUE(door.WaitFor("Your current file area is:  1")) << door.output();
  ASSERT_TRUE(door.WaitFor("Your saved file area is  :  4")) << door.output();
  ASSERT_TRUE(door.WaitFor("Press any key to continue:")) << door.output();
  door.Send(" 2");
  ASSERT_TRUE(door.WaitFor("There are  6 file areas.")) << door.output();
  door.Send("2\r");
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  EXPECT_EQ(Read("door/wrnfd.err"), "");
  EXPECT_EQ(Int16In("board/main/MWORK/USERS.DAT", 1024 + 416), 2);
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 2);
}

TEST_F(WrnfdTerminalTest, LocalModeAsksForTheName) {
  PtyProcess door(wrnfd_, {}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Enter First & Last name to use (Default=SAM SYSOP):")) << door.output();
  door.Send("Jo Caller\r");
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
}

// KBTIME= is the board's limit for its callers: a local session with
// KBTIME=0, which would end a board session at its first wait, still shows
// the menu and waits for the sysop's key.
TEST_F(WrnfdTerminalTest, LocalModeIgnoresAShortKeyboardLimit) {
  std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary)
      << "KBTIME=0\r\nMAXTIME=0\r\nMAINNODE=../board/main\r\nTHISNODE=../board/node1\r\n";
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Drain(300);
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_EQ(Read("door/wrnfd.err"), "");
}

TEST_F(WrnfdTerminalTest, SysopF8EndsTheDoorAtTheMenu) {
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Send("\x1b[19~");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
}

TEST_F(WrnfdTerminalTest, MissingScreenIsLoggedWithItsNumber) {
  std::remove((DoorDir() + "/" + std::string(doorcommon::kBadUserScreen.plain)).c_str());
  PtyProcess door(wrnfd_, {"none"}, DoorDir());
  EXPECT_EQ(door.WaitForExit(), 11);
  EXPECT_TRUE(Read("door/wrnfd.err").starts_with("Error 11 - file 'BADUSER.ASC' is missing. "))
      << Read("door/wrnfd.err");
}

// Lists saved by a Linux editor, LF alone at each line's end, turn the
// sample caller away as the DOS ones do: the screen for 15 seconds, then
// back to the board with 0, without the menu. The 15 seconds are real here,
// so the test command leaves these out (label `minute`, wrenfield/
// CMakeLists.txt); wrenfield_test.cc shows the same lists and pause on the
// kit's fake clock.
class WrnfdLinuxListTest : public WrnfdTerminalTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrnfdLinuxListTest, DISABLED_TurnsTheCallerAway) {
  struct Case {
    std::string_view file;
    const char* text;
    const char* screen_text;
  };
  const Case cases[] = {
      {doorcommon::kExcludedNamesFile, "TWIT USER\nGUEST\nAda Reed\n", "not available to your account"},
      {doorcommon::kExcludedLevelsFile, "0\n5\n20\n", "not available at your security level"},
  };
  const Case& c = cases[GetParam()];
  std::ofstream(DoorDir() + "/" + std::string(c.file), std::ios::binary) << c.text;
  const std::string users = Read("board/main/MWORK/USERS.DAT");
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor(c.screen_text)) << door.output();
  door.Send("1");  // no key is read while the screen stands
  EXPECT_EQ(door.WaitForExit(30000), 0) << door.output();
  EXPECT_EQ(door.output().find("Your choice"), std::string::npos) << door.output();
  EXPECT_EQ(Read("board/main/MWORK/USERS.DAT"), users);
  EXPECT_EQ(Read("door/wrnfd.err"), "");
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
}

INSTANTIATE_TEST_SUITE_P(NameAndLevelLists, WrnfdLinuxListTest, ::testing::Values(0, 1));

TEST_F(WrnfdTerminalTest, DotAsMainNodeIsInvalid) {
  for (const char* value : {".", "../board/main/..", "../board/main/."}) {
    std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary)
        << "MAINNODE=" << value << "\r\nTHISNODE=../board/node1\r\n";
    PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
    EXPECT_EQ(door.WaitForExit(), 6) << value << door.output();
    EXPECT_TRUE(Read("door/wrnfd.err").starts_with("Error 6 - variable 'MAINNODE' in configuration file is invalid. "))
        << Read("door/wrnfd.err");
    std::remove((DoorDir() + "/wrnfd.err").c_str());
  }
}

TEST_F(WrnfdTerminalTest, HelpThenNo) {
  PtyProcess door(wrnfd_, {"?"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Press any key to continue")) << door.output();
  for (int page = 0; page < 10 && !door.WaitFor("LOCAL mode? (y/N)", 300); ++page) door.Send(" ");
  ASSERT_TRUE(door.WaitFor("LOCAL mode? (y/N)")) << door.output();
  door.Send("n");
  EXPECT_EQ(door.WaitForExit(), 0);
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
}

TEST_F(WrnfdTerminalTest, KitFatalErrorRestoresTheTerminal) {
  UseDropFile("DOOR32.SYS", Door32Sys(-1), "KBTIME=0\r\n");  // the caller on standard I/O
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 3) << door.output();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  EXPECT_EQ(doorkit::testing::MaskStamps(Read("door/wrnfd.err")),
            "Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"
            "  At MM-DD-YYYY HH:MM:SS, node 1, caller Ada Reed\r\n");
}

// Board mode without DOORFILE= is a local run, its limits included: the
// board's KBTIME=0 and MAXTIME=0 do not end the sysop's try at the name
// question or the menu.
TEST_F(WrnfdTerminalTest, BoardModeWithoutADropFileRunsAsLocal) {
  std::ofstream(DoorDir() + "/a.cfg")
      << "KBTIME=0\r\nMAXTIME=0\r\nMAINNODE=../board/main\r\nTHISNODE=../board/node1\r\n";
  PtyProcess door(wrnfd_, {"a.cfg"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Enter First & Last name to use (Default=")) << door.output();
  door.Drain(300);
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.Drain(300);
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  EXPECT_EQ(Read("door/wrnfd.err"), "");
}

TEST_F(WrnfdTerminalTest, TerminationSignalIsLoggedAndTheTerminalRestored) {
  PtyProcess door(wrnfd_, {"LOCAL"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Enter First & Last name")) << door.output();
  door.Signal(SIGTERM);
  EXPECT_EQ(door.WaitForExit(), 7);
  EXPECT_TRUE(TerminalIsCooked(door.TerminalSettings()));
  EXPECT_NE(Read("door/wrnfd.err").find("Error # 7 occured within the DoorInit SUB.\r\n"), std::string::npos);
}

}  // namespace
