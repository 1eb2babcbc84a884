// End-to-end runs of the real wrnms on a pseudo-terminal, on the sample
// board that wrnboard makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "doorcommon/door_files.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

class WrnmsTerminalTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  int16_t HandoffField(size_t offset) const { return Int16In("board/node1/NWORK/DOORS.TMP", offset); }
  int Run(const std::vector<std::string>& args) {
    PtyProcess door(DOORS_BIN_DIR "/wrnms", args, DoorDir(), {"LANG=C.UTF-8"});
    const int code = door.WaitForExit();
    const termios settings = door.TerminalSettings();
    EXPECT_TRUE((settings.c_lflag & ICANON) && (settings.c_lflag & ECHO)) << "terminal left raw";
    return code;
  }
};

TEST_F(WrnmsTerminalTest, AppliesTheSavedPairAtLogon) {
  // The sample caller, user 2, saved private file area 4 and private
  // conference 4, and may use both.
  const std::string before = Read("board/node1/NWORK/DOORS.TMP");
  EXPECT_EQ(Run({"NONE"}), 0);
  EXPECT_EQ(HandoffField(2), 4);
  EXPECT_EQ(HandoffField(4), 4);
  const std::string after = Read("board/node1/NWORK/DOORS.TMP");
  EXPECT_EQ(after.substr(6), before.substr(6));
  EXPECT_EQ(Read("door/wrnms.err"), "");
}

TEST_F(WrnmsTerminalTest, FallsBackToOneForWhatTheCallerLost) {
  Wrnboard("set '" + root_ +
           "/board/main' USERS.DAT 2 SecurityLevel 10");  // now below both levels of area 4 and conference 4
  EXPECT_EQ(Run({"NONE"}), 0);
  EXPECT_EQ(HandoffField(2), 1);
  EXPECT_EQ(HandoffField(4), 1);
}

// Saved numbers that name no record, as a new caller or a removed area
// leaves them: below 1 leaves the board's current value as it wrote it,
// beyond the last record (6 areas, 5 conferences) becomes 1, each on its own.
TEST_F(WrnmsTerminalTest, SavedNumbersThatNameNoRecord) {
  struct Case {
    int16_t saved_area, saved_conference, area, conference;
  };
  const Case cases[] = {{0, 0, 5, 5}, {0, 3, 5, 3}, {99, -5, 1, 5}, {7, 6, 1, 1}};
  const std::string main = "set '" + root_ + "/board/main' USERS.DAT 2 ";
  const std::string node = "set '" + root_ + "/board/node1' DOORS.TMP ";
  for (const Case& c : cases) {
    Wrnboard(main + "SavedFileArea " + std::to_string(c.saved_area));
    Wrnboard(main + "SavedConference " + std::to_string(c.saved_conference));
    Wrnboard(node + "CurrentFileArea 5");  // as the board set them at this logon
    Wrnboard(node + "CurrentConference 5");
    const std::string before = Read("board/node1/NWORK/DOORS.TMP");
    EXPECT_EQ(Run({"NONE"}), 0);
    EXPECT_EQ(HandoffField(2), c.area) << c.saved_area << "/" << c.saved_conference;
    EXPECT_EQ(HandoffField(4), c.conference) << c.saved_area << "/" << c.saved_conference;
    const std::string after = Read("board/node1/NWORK/DOORS.TMP");
    EXPECT_EQ(after.substr(0, 2) + after.substr(6), before.substr(0, 2) + before.substr(6));
    EXPECT_EQ(Read("door/wrnms.err"), "");
  }
}

TEST_F(WrnmsTerminalTest, MissingHandoffIsLoggedAndTheLogonGoesOn) {
  std::remove((root_ + "/board/node1/NWORK/DOORS.TMP").c_str());
  EXPECT_EQ(Run({"NONE"}), 0);
  EXPECT_TRUE(std::regex_match(Read("door/wrnms.err"),
                               std::regex("Error 14 - file 'DOORS\\.TMP' missing\\. "
                                          "[01][0-9]-[0-3][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\r\n"
                                          "      \\* Looked for \\.\\./board/node1/NWORK/DOORS\\.TMP in any letter "
                                          "case; configuration /.*/door/DOOR\\.CFG, local session, current "
                                          "directory /.*/door\r\n")))
      << Read("door/wrnms.err");
  EXPECT_EQ(Read("board/node1/NWORK/DOORS.TMP"), "");  // never made
}

// Lists saved by a Linux editor, LF alone at each line's end, ban as the
// DOS ones do: the sample caller's saved pair (4 and 4) is not applied.
TEST_F(WrnmsTerminalTest, ListsWithLinuxLineEndsTurnTheCallerAway) {
  const std::string names_file(doorcommon::kExcludedNamesFile);
  const std::string levels_file(doorcommon::kExcludedLevelsFile);
  struct Case {
    std::string file;
    const char* text;
  };
  const Case cases[] = {
      {names_file, "TWIT USER\nGUEST\nAda Reed\n"},
      {levels_file, "0\n5\n20\n"},
  };
  const std::string sample_names = Read("door/" + names_file);
  for (const Case& c : cases) {
    std::ofstream(root_ + "/door/" + names_file, std::ios::binary) << sample_names;
    std::ofstream(root_ + "/door/" + c.file, std::ios::binary) << c.text;
    const std::string before = Read("board/node1/NWORK/DOORS.TMP");
    EXPECT_EQ(Run({"NONE"}), 0) << c.file;
    EXPECT_EQ(Read("board/node1/NWORK/DOORS.TMP"), before) << c.file;
    EXPECT_EQ(Read("door/wrnms.err"), "");
  }
}

TEST_F(WrnmsTerminalTest, DotAsMainNodeIsInvalid) {
  for (const char* value : {".", "../board/main/..", "../board/main/."}) {
    std::ofstream(root_ + "/door/DOOR.CFG", std::ios::binary)
        << "MAINNODE=" << value << "\r\nTHISNODE=../board/node1\r\n";
    const std::string before = Read("board/node1/NWORK/DOORS.TMP");
    EXPECT_EQ(Run({"NONE"}), 3) << value;
    EXPECT_TRUE(Read("door/wrnms.err").starts_with("Error 3 - variable 'MAINNODE' invalid in configuration file. "))
        << Read("door/wrnms.err");
    EXPECT_EQ(Read("board/node1/NWORK/DOORS.TMP"), before);
    std::remove((root_ + "/door/wrnms.err").c_str());
  }
}

TEST_F(WrnmsTerminalTest, InstallationErrorIsLogged) {
  std::remove((root_ + "/door/" + std::string(doorcommon::kExcludedLevelsFile)).c_str());
  EXPECT_EQ(Run({"NONE"}), 5);
  EXPECT_TRUE(Read("door/wrnms.err").starts_with("Error 5 - file 'EXCLUDE.SEC' missing. ")) << Read("door/wrnms.err");
}

}  // namespace
