/*
 * Runs the door from start to exit on a test board and checks what happens before the menu: the
 * installation checks, the lookup of the caller's record and the exclusion lists. A test spoils
 * one piece of the setup, calls RunDoor with the keys to be typed, then compares the exit code,
 * the screen output, wrnfd.err and the board files. Files, fake console and fake clock live on
 * between runs inside one test, and the error file grows by appending, so loops put back or remove
 * what a case left behind. The last tests swap the local session for a caller described by a drop
 * file, to see the screens without ANSI.
 */
#include "wrenfield/wrenfield.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "doorcommon/door_files.h"
#include "doorcommon/testing/board_files_opened.h"
#include "doorkit/testing/log_text.h"
#include "wrenfield/testing/wrenfield_fixture.h"
#include "wrenfield/wrenfield_info.h"

namespace wrenfield {
namespace {

using doorcommon::kBadLevelScreen;
using doorcommon::kBadUserScreen;
using doorcommon::kMainScreen;

const std::string kNamesFile(doorcommon::kExcludedNamesFile);
const std::string kLevelsFile(doorcommon::kExcludedLevelsFile);

// Listed in the order the door checks them, giving codes 3, 4 and 8 to 13. The two directories,
// codes 6 and 7, are checked in between and are not files, so they are not here.
constexpr std::string_view kInstallationFiles[] = {kMainScreen.ansi,
                                                   kMainScreen.plain,
                                                   doorcommon::kExcludedLevelsFile,
                                                   doorcommon::kExcludedNamesFile,
                                                   kBadUserScreen.ansi,
                                                   kBadUserScreen.plain,
                                                   kBadLevelScreen.ansi,
                                                   kBadLevelScreen.plain};

class WrenfieldStartTest : public testing::WrenfieldFixture {
 protected:
  // Replaces door.cfg whole, so a setting not passed in `lines` is unset for the next run.
  // Configure("") therefore leaves the door with neither MAINNODE nor THISNODE.
  void Configure(const std::string& lines) { WriteFile("door.cfg", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\n" + lines); }
  // THISNODE stays valid whatever main_node is, so an exit code of 6 or 20 comes from the MAINNODE
  // value alone.
  void ConfigureNodes(const std::string& main_node) {
    Configure("MAINNODE=" + main_node + "\r\nTHISNODE=" + dir() + "/node1\r\n");
  }
  std::string ErrorFile() const { return ReadFile("wrnfd.err"); }
};

TEST_F(WrenfieldStartTest, CompleteInstallationReachesTheMenu) {
  EXPECT_EQ(RunDoor("6"), 0);
  EXPECT_FALSE(FileExists("wrnfd.err"));
  // The screen is cleared first; nothing of the checks is shown.
  EXPECT_TRUE(output().starts_with("\x1b[2J\x1b[H\x1b[2J\x1b[H\x1b[0m[main.ans]")) << output();
}

// --help names the board files the door opens, and no other: choosing a
// private area and a private conference opens both access matrices.
TEST_F(WrenfieldStartTest, HelpNamesTheBoardFilesItOpens) {
  // "25" and Enter choose file area 5, "33" and Enter choose conference 3, and 6 leaves.
  EXPECT_EQ(RunDoor("25\r33\r6"), 0);
  // Both choices must have gone through: had one been turned down early, its access matrix might
  // never have been opened and the comparison below would prove less.
  EXPECT_EQ(board_->HandoffFileArea(), 5);
  EXPECT_EQ(board_->HandoffConference(), 3);
  // The comparison works both ways: a board file newly opened but not added to the help text
  // breaks it, and so does a name left in the help text after the door stops opening it.
  EXPECT_EQ(doorcommon::testing::BoardFilesOpened(files()),
            doorcommon::testing::BoardFilesInHelp(WrenfieldInfo().help));
}

TEST_F(WrenfieldStartTest, EachMissingPieceGivesItsNumberAndLine) {
  struct Case {
    std::string missing;
    int code;
    const char* line;
    const char* looked_for;  // the second line's start
  };
  // Ordered by exit code. The looked_for text shows the name in lower case as it was searched for,
  // while the error line itself gives it in capitals.
  const Case cases[] = {
      {std::string(kMainScreen.ansi), 3, "Error 3 - file 'MAIN.ANS' is missing. ", "Looked for /door/main.ans"},
      {std::string(kMainScreen.plain), 4, "Error 4 - file 'MAIN.ASC' is missing. ", "Looked for /door/main.asc"},
      {"main", 6, "Error 6 - variable 'MAINNODE' in configuration file is invalid. ",
       "MAINNODE=\"/door/main\" names no directory with entries"},
      {"node1", 7, "Error 7 - variable 'THISNODE' in configuration file is invalid. ",
       "THISNODE=\"/door/node1\" names no directory with entries"},
      {kLevelsFile, 8, "Error 8 - file 'EXCLUDE.SEC' is missing. ", "Looked for /door/exclude.sec"},
      {kNamesFile, 9, "Error 9 - file 'EXCLUDE.USR' is missing. ", "Looked for /door/exclude.usr"},
      {std::string(kBadUserScreen.ansi), 10, "Error 10 - file 'BADUSER.ANS' is missing. ",
       "Looked for /door/baduser.ans"},
      {std::string(kBadUserScreen.plain), 11, "Error 11 - file 'BADUSER.ASC' is missing. ",
       "Looked for /door/baduser.asc"},
      {std::string(kBadLevelScreen.ansi), 12, "Error 12 - file 'BADSEC.ANS' is missing. ",
       "Looked for /door/badsec.ans"},
      {std::string(kBadLevelScreen.plain), 13, "Error 13 - file 'BADSEC.ASC' is missing. ",
       "Looked for /door/badsec.asc"},
  };
  for (const Case& c : cases) {
    // Moved aside rather than deleted, so that the same file or directory can be put back and the
    // next case starts from a complete installation with one piece missing.
    const std::string moved = c.missing + ".away";
    ASSERT_TRUE(Rename(c.missing, moved)) << c.missing;
    const std::string users = Users();
    EXPECT_EQ(RunDoor("6"), c.code) << c.missing;
    // The door's numbered error line, byte for byte as sysops and their
    // scripts know it, then a detail line saying where it was found.
    EXPECT_EQ(ErrorFile(), std::string(c.line) + "01-31-1996 23:59:59\r\n      * " + c.looked_for +
                               (c.code == 6 || c.code == 7 ? "" : " in any letter case") +
                               "; configuration /door/door.cfg, local session, current directory /door\r\n")
        << c.missing;
    EXPECT_EQ(Users(), users);  // no board file is touched on a failed check
    ASSERT_TRUE(Rename(moved, c.missing));
    // Without this the next case would find its own entry behind this one, as entries are
    // appended, and the exact comparison would fail.
    RemoveFile("wrnfd.err");
  }
}

TEST_F(WrenfieldStartTest, OnlyTheFirstFailureIsLoggedAndLinesAccumulate) {
  // With the eight files gone and both node settings unset, ten checks could fail, yet only the
  // first, code 3, may be reported. The second run must add the same entry after the first one
  // instead of replacing it.
  for (std::string_view name : kInstallationFiles) RemoveFile(std::string(name));
  Configure("");
  EXPECT_EQ(RunDoor(""), 3);
  EXPECT_EQ(RunDoor(""), 3);
  const std::string entry =
      "Error 3 - file 'MAIN.ANS' is missing. 01-31-1996 23:59:59\r\n"
      "      * Looked for /door/main.ans in any letter case; configuration /door/door.cfg, local session, current "
      "directory /door\r\n";
  EXPECT_EQ(ErrorFile(), entry + entry);
}

// A door directory the door's user may not write: the error file cannot
// be made, and its entry goes to standard error and to the system log under
// the program's name instead of being lost.
TEST_F(WrenfieldStartTest, AnEntryTheErrorFileCannotTakeIsKeptElsewhere) {
  RemoveFile(std::string(kMainScreen.ansi));
  // The -1 makes every open of the error file fail, so a second attempt by the door cannot succeed
  // either.
  files().Fail(fileseam::Call::kOpen, "wrnfd.err", EACCES, -1);
  // Both outputs are emptied here because they are compared whole below, and must hold this run's
  // text only.
  fake_.sysop_messages.ClearOutput();
  fake_.system_log().clear();
  EXPECT_EQ(RunDoor("6"), 3);
  EXPECT_FALSE(FileExists("wrnfd.err"));
  const std::string why = "cannot append to wrnfd.err: Permission denied";
  const std::string line = "Error 3 - file 'MAIN.ANS' is missing. 01-31-1996 23:59:59";
  const std::string detail =
      "      * Looked for /door/main.ans in any letter case; configuration /door/door.cfg, local session, current "
      "directory /door";
  // Standard error gets the reason once, ahead of the entry's lines. In the system log the reason
  // is repeated in brackets after each line, so that a line read by itself still explains why it
  // is there.
  EXPECT_EQ(fake_.sysop_messages.output(),
            "Wrenfield: " + why + "; it was to hold:\nWrenfield:   " + line + "\nWrenfield:   " + detail + "\n");
  EXPECT_EQ(fake_.system_log(), (std::vector<std::string>{"Wrenfield: " + line + " (" + why + ")",
                                                          "Wrenfield: " + detail + " (" + why + ")"}));
}

// An error file that is no file (a FIFO, a device) is not written into: its
// entry goes the same two ways, with what the file is as the reason, and the
// exit code is still the error's.
TEST_F(WrenfieldStartTest, AnErrorFileThatIsNoFileIsPassedByTheSameWay) {
  RemoveFile(std::string(kMainScreen.ansi));
  files().MakeSpecial("/door/wrnfd.err", fileseam::EntryType::kFifo);
  fake_.sysop_messages.ClearOutput();
  fake_.system_log().clear();
  EXPECT_EQ(RunDoor("6"), 3);
  // Still empty: nothing was written into the FIFO before the entry went elsewhere.
  EXPECT_EQ(files().Contents("/door/wrnfd.err"), "");
  const std::string why = "wrnfd.err is a FIFO, not a file";
  const std::string line = "Error 3 - file 'MAIN.ANS' is missing. 01-31-1996 23:59:59";
  EXPECT_TRUE(
      fake_.sysop_messages.output().starts_with("Wrenfield: " + why + "; it was to hold:\nWrenfield:   " + line + "\n"))
      << fake_.sysop_messages.output();
  ASSERT_EQ(fake_.system_log().size(), 2u);
  EXPECT_EQ(fake_.system_log()[0], "Wrenfield: " + line + " (" + why + ")");
}

// A missing access matrix is made empty, and from then on grants nothing:
// the first run that makes it says so in the error file, later runs find it.
TEST_F(WrenfieldStartTest, AMissingAccessMatrixMadeEmptyIsNotedOnce) {
  struct Case {
    const char* matrix;
    const char* keys;  // choosing a private one the caller was granted
    const char* noted;
  };
  // These keys have one Enter more than the same choices in the help test, where the grant is in
  // place and the choice is accepted. Here the new matrix is empty and the choice is not granted.
  const Case cases[] = {
      {"USERS.SPF", "25\r\r6", "no caller can choose a private file area until the board fills it"},
      {"USERS.SPM", "33\r\r6", "no caller can choose a private conference until the board fills it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matrix);
    RemoveFile(dir() + "/main/MWORK/" + c.matrix);
    EXPECT_EQ(RunDoor(c.keys), 0);
    EXPECT_EQ(doorkit::testing::MaskStamps(ErrorFile()), "Note - /door/main/MWORK/" + std::string(c.matrix) +
                                                             " was missing and is now made empty: " + c.noted +
                                                             " MM-DD-YYYY HH:MM:SS\r\n");
    EXPECT_TRUE(FileExists(std::string("main/MWORK/") + c.matrix));
    EXPECT_EQ(RunDoor(c.keys), 0);  // found, empty: nothing more to say
    // The search starts at offset 1 to step over the note already at offset 0, so a hit would be a
    // second note, written by the second run.
    EXPECT_EQ(ErrorFile().find("Note - ", 1), std::string::npos) << ErrorFile();
    RemoveFile("wrnfd.err");
  }
}

TEST_F(WrenfieldStartTest, FilesAreFoundWithoutRegardToCase) {
  Rename(std::string(kMainScreen.ansi), "MAIN.ANS");
  Rename(kNamesFile, "Exclude.Usr");
  EXPECT_EQ(RunDoor("6"), 0);
}

TEST_F(WrenfieldStartTest, DirectoryValues) {
  WriteFile("plain-file", "x");
  MakeDirectory("empty");
  struct Case {
    std::string main_node;
    int code;
  };
  // The check acts like a search for the path's last part. Without a trailing slash that name
  // itself must be found, which a plain file satisfies; with one, something must be found inside.
  // A path ending in "." or ".." gives 6 even where the directory exists.
  const Case cases[] = {
      {dir() + "/main/", 0},        // holds MWORK
      {dir() + "/empty/", 6},       // a trailing slash needs an entry inside
      {dir() + "/plain-file", 20},  // passes the check; the board files then cannot be opened
      {dir() + "/nope", 6},
      {"", 6},
      {".", 6},  // a search for "." finds only "." itself
      {dir() + "/main/.", 6},
      {dir() + "/node1/../main/..", 6},
      {dir() + "/main/./", 0},  // the entries of main: passes
  };
  for (const Case& c : cases) {
    ConfigureNodes(c.main_node);
    EXPECT_EQ(RunDoor("6"), c.code) << c.main_node;
  }
}

TEST_F(WrenfieldStartTest, MainNodeIsCheckedBeforeThisNode) {
  // Both settings are missing, so code 6 rather than 7 shows which one is looked at first.
  Configure("");
  EXPECT_EQ(RunDoor(""), 6);
  EXPECT_EQ(ErrorFile(),
            "Error 6 - variable 'MAINNODE' in configuration file is invalid. 01-31-1996 23:59:59\r\n"
            "      * MAINNODE= is not set; configuration /door/door.cfg, local session, current directory /door\r\n");
}

TEST_F(WrenfieldStartTest, SessionWithoutAKnownCallerIsRefused) {
  struct Case {
    int32_t record;
    int code;
    const char* line;
  };
  // The board's USERS.DAT holds two records, so 0 lies just below the valid range and 3 just above
  // it. 65537 is 65536 + 1: cut down to 16 bits it would become 1, a record that does exist, so
  // the number must be compared at full width.
  const Case cases[] = {
      {0, 15, "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. "},
      {3, 15, "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. "},
      {65537, 15, "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. "},
  };
  for (const Case& c : cases) {
    board_->WriteHandoff(c.record, 4, 2);
    const std::string users = Users();
    // Key 1 saves the current pair. A door that wrongly went on would write to USERS.DAT, which
    // the comparison with `users` below would show.
    EXPECT_EQ(RunDoor("16"), c.code) << c.record;
    EXPECT_EQ(ErrorFile(), std::string(c.line) + "01-31-1996 23:59:59\r\n      * Record " + std::to_string(c.record) +
                               " from /door/node1/NWORK/DOORS.TMP is not in /door/main/MWORK/USERS.DAT; configuration "
                               "/door/door.cfg, local session, current directory /door\r\n");
    EXPECT_EQ(Users(), users);
    RemoveFile("wrnfd.err");
  }
  // A DOORS.TMP that does not hold its record is what is named.
  struct Short {
    size_t bytes;
    std::string detail;
  };
  // The detail depends on how much of the record is left. At 10 bytes the record number cannot be
  // read, while at 30 bytes it can, and the 3 written below is then looked up and reported as
  // well.
  const Short shorts[] = {
      {0, "/door/node1/NWORK/DOORS.TMP is empty, so it names no caller's record"},
      {10,
       "/door/node1/NWORK/DOORS.TMP is 10 bytes long, too short for its 42-byte record, so it names no caller's "
       "record"},
      {30,
       "/door/node1/NWORK/DOORS.TMP is 30 bytes long, too short for its 42-byte record; the record number it "
       "holds, 3, is not in /door/main/MWORK/USERS.DAT"},
  };
  for (const Short& c : shorts) {
    SCOPED_TRACE(c.bytes);
    board_->WriteHandoff(3, 4, 2);
    // Cuts a complete, valid record down to its first c.bytes bytes, so what remains is what a
    // whole DOORS.TMP would hold there.
    files().WriteFile(dir() + "/node1/NWORK/DOORS.TMP", Handoff().substr(0, c.bytes));
    EXPECT_EQ(RunDoor("16"), 15);
    EXPECT_EQ(ErrorFile(),
              "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. 01-31-1996 23:59:59\r\n"
              "      * " +
                  c.detail + "; configuration /door/door.cfg, local session, current directory /door\r\n");
    RemoveFile("wrnfd.err");
  }
  RemoveFile(dir() + "/node1/NWORK/DOORS.TMP");
  EXPECT_EQ(RunDoor("16"), 14);
  EXPECT_EQ(ErrorFile(),
            "Error 14 - file 'DOORS.TMP' is missing. 01-31-1996 23:59:59\r\n"
            "      * Looked for /door/node1/NWORK/DOORS.TMP in any letter case; configuration /door/door.cfg, local "
            "session, current directory /door\r\n");
  // The failed run must not have created the file while trying to open it, or the next run would
  // report an empty file, code 15, instead of a missing one.
  EXPECT_FALSE(FileExists("node1/NWORK/DOORS.TMP"));
}

TEST_F(WrenfieldStartTest, ExcludedCallersSeeTheirScreenForFifteenSeconds) {
  struct Case {
    const char* names;
    const char* levels;
    const char* screen;
  };
  // The caller's security level is 20. In the cases with an empty names file only the level can
  // exclude them, and where both lists match, the screen shown tells which was consulted first.
  const Case cases[] = {
      {"JO CALLER\r\n", "5\r\n", "[baduser.ans]"},
      {"", "20\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n", "[badsec.ans]"},
      {"X\r\nJO CALLER\r\n", "20\r\n", "[baduser.ans]"},  // on both lists: the name comes first
      // Saved by a Linux editor, LF alone at each line's end: read alike.
      {"TWIT USER\nJO CALLER\n", "5\n", "[baduser.ans]"},
      {"", "20\n1\n1\n1\n1\n1\n1\n1\n1\n1\n", "[badsec.ans]"},
  };
  for (const Case& c : cases) {
    WriteFile(kNamesFile, c.names);
    WriteFile(kLevelsFile, c.levels);
    const std::string users = Users();
    const std::string handoff = Handoff();
    fake_.console.ClearOutput();
    // The fake clock's total carries over from case to case, so the wait is taken as a difference:
    // 15000 ms for each run, with no real delay.
    const int64_t slept = fake_.clock.slept_ms();
    // Exclusion is an ordinary end, exit code 0 with no error file. The 1 typed here would save
    // the current pair if the menu were reached, so the unchanged board files show that it was
    // not.
    EXPECT_EQ(RunDoor("1"), 0) << c.screen;
    EXPECT_NE(output().find(std::string("\x1b[2J\x1b[H\x1b[0m") + c.screen), std::string::npos) << output();
    EXPECT_EQ(output().find("[main.ans]"), std::string::npos);
    EXPECT_EQ(fake_.clock.slept_ms() - slept, 15000);
    EXPECT_EQ(Users(), users);
    EXPECT_EQ(Handoff(), handoff);
    EXPECT_FALSE(FileExists("wrnfd.err"));
  }
}

TEST_F(WrenfieldStartTest, NameMatchesOnlyExactly) {
  // Near misses for JO CALLER: other letter case, a leading space, a trailing space, and a run of
  // 17 zero bytes with no line end. The levels file holds only 1s, so the caller's level 20 cannot
  // exclude them either.
  WriteFile(kNamesFile, "Jo Caller\r\n JO CALLER\r\nJO CALLER \r\n" + std::string(17, '\0'));
  WriteFile(kLevelsFile, "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(RunDoor("6"), 0);
  EXPECT_NE(output().find("[main.ans]"), std::string::npos);
}

class WrenfieldPlainCallerTest : public WrenfieldStartTest {
 protected:
  // A board caller on the door's own input and output, without ANSI graphics.
  void SetUp() override {
    WrenfieldStartTest::SetUp();
    // The lines of a DORINFO1.DEF go by position. The tenth, 0, says the caller has no ANSI
    // graphics; the next two are security level 20 and 30 minutes left.
    WriteFile("DORINFO1.DEF",
              "Wren Valley\r\nSam\r\nSysop\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJO\r\nCALLER\r\n"
              "Marsh\r\n0\r\n20\r\n30\r\n");
    WriteFile("board.cfg",
              "DOORFILE=" + dir() + "/DORINFO1.DEF\r\nMAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n");
  }
  int RunOnTheBoard() {
    // The command tail gives the name in capitals although SetUp wrote board.cfg in lower case, so
    // these tests also need the configuration file to be found in any letter case.
    return Run([] { RunWrenfield("BOARD.CFG"); });
  }
};

TEST_F(WrenfieldPlainCallerTest, MenuAndValuesWithoutEscapeSequences) {
  fake_.console.Type("5 6");
  fake_.console.EndInput();
  EXPECT_EQ(RunOnTheBoard(), 0);
  // A form feed, 0x0C, clears the screen for this caller in place of the ANSI clear sequence.
  EXPECT_NE(output().find("\x0c[main.asc]"), std::string::npos) << output();
  EXPECT_EQ(output().find("[main.ans]"), std::string::npos);
  EXPECT_NE(output().find("Your current file area is:  4\r\n"), std::string::npos);
  EXPECT_EQ(output().find('\x1b'), std::string::npos);  // never an escape byte
}

TEST_F(WrenfieldPlainCallerTest, ExcludedPlainCallerSeesThePlainScreen) {
  WriteFile(kNamesFile, "JO CALLER\r\n");
  // No key is typed: an excluded caller is shown the screen and the run ends by itself.
  EXPECT_EQ(RunOnTheBoard(), 0);
  EXPECT_NE(output().find("\x0c[baduser.asc]"), std::string::npos) << output();
  EXPECT_EQ(output().find("[baduser.ans]"), std::string::npos);
}

}  // namespace
}  // namespace wrenfield
