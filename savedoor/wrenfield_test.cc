/*
 * Runs the door's start-up checks in-process against a small installation built on disk, and
 * compares the exit code and the text of wrnfd.err with what is expected. The fixture writes a
 * complete, passing installation before each test; a test then takes away, renames or reconfigures
 * part of it and runs the door again. Runs within one test share the same directory, so wrnfd.err
 * grows from run to run unless the test removes it.
 */
#include "savedoor/wrenfield.h"

#include <gtest/gtest.h>

#include "doorkit/session.h"
#include "doorkit/testing/kit_fixture.h"

namespace savedoor {
namespace {

const char* const kInstallationFiles[] = {"main.ans",    "main.asc",    "exclude.sec", "exclude.usr",
                                          "baduser.ans", "baduser.asc", "badsec.ans",  "badsec.asc"};

class WrenfieldStartTest : public doorkit::testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    // Error lines end with the date and time, so the clock is pinned for them to be compared
    // whole.
    fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
    for (const char* name : kInstallationFiles) WriteFile(name, "screen\r\n");
    MakeDirectory("main");
    MakeDirectory("main/MWORK");
    MakeDirectory("node1");
    MakeDirectory("node1/NWORK");
    Configure("MAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n");
  }
  // Replaces the whole of door.cfg, so Configure("") leaves both MAINNODE and THISNODE unset.
  void Configure(const std::string& lines) { WriteFile("door.cfg", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\n" + lines); }
  int RunDoor() {
    const int code = Run([] { RunWrenfield("NONE"); });
    // Several tests run the door more than once, so the session is dropped here for the next run
    // to start afresh.
    doorkit::DiscardSession();
    return code;
  }
  std::string ErrorFile() const { return ReadFile("wrnfd.err"); }
};

TEST_F(WrenfieldStartTest, CompleteInstallationPassesAndEndsWithZero) {
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_FALSE(FileExists("wrnfd.err"));
  // The screen is cleared first; nothing of the checks is shown.
  EXPECT_TRUE(output().starts_with("\x1b[2J\x1b[H")) << output();
}

TEST_F(WrenfieldStartTest, EachMissingPieceGivesItsNumberAndLine) {
  struct Case { const char* missing; int code; const char* line; };
  // The files are lower case on disk, yet the messages name them in upper case. For "main" the
  // directory is renamed while door.cfg still points to the old path, which gives 6.
  const Case cases[] = {
      {"main.ans", 3, "Error 3 - file 'MAIN.ANS' is missing. "},
      {"main.asc", 4, "Error 4 - file 'MAIN.ASC' is missing. "},
      {"main", 6, "Error 6 - variable 'MAINNODE' in configuration file is invalid. "},
      {"node1", 7, "Error 7 - variable 'THISNODE' in configuration file is invalid. "},
      {"exclude.sec", 8, "Error 8 - file 'EXCLUDE.SEC' is missing. "},
      {"exclude.usr", 9, "Error 9 - file 'EXCLUDE.USR' is missing. "},
      {"baduser.ans", 10, "Error 10 - file 'BADUSER.ANS' is missing. "},
      {"baduser.asc", 11, "Error 11 - file 'BADUSER.ASC' is missing. "},
      {"badsec.ans", 12, "Error 12 - file 'BADSEC.ANS' is missing. "},
      {"badsec.asc", 13, "Error 13 - file 'BADSEC.ASC' is missing. "},
  };
  for (const Case& c : cases) {
    const std::string moved = std::string(c.missing) + ".away";
    ASSERT_EQ(std::rename(c.missing, moved.c_str()), 0) << c.missing;
    EXPECT_EQ(RunDoor(), c.code) << c.missing;
    EXPECT_EQ(ErrorFile(), std::string(c.line) + "01-31-1996 23:59:59\r\n") << c.missing;
    // Put back before the next case, since only the first failure is reported: with main.ans still
    // away, the following cases would end with 3 too.
    ASSERT_EQ(std::rename(moved.c_str(), c.missing), 0);
    // Lines are appended, so without this the second case would read two lines and fail the exact
    // comparison.
    std::remove("wrnfd.err");
  }
}

TEST_F(WrenfieldStartTest, OnlyTheFirstFailureIsLogged) {
  // Everything is wrong at once, yet each run stops at MAIN.ANS and adds a single line.
  for (const char* name : kInstallationFiles) std::remove(name);
  Configure("");
  EXPECT_EQ(RunDoor(), 3);
  EXPECT_EQ(RunDoor(), 3);  // a second run keeps the first line
  EXPECT_EQ(ErrorFile(),
            "Error 3 - file 'MAIN.ANS' is missing. 01-31-1996 23:59:59\r\n"
            "Error 3 - file 'MAIN.ANS' is missing. 01-31-1996 23:59:59\r\n");
}

TEST_F(WrenfieldStartTest, FilesAreFoundWithoutRegardToCase) {
  std::rename("main.ans", "MAIN.ANS");
  std::rename("exclude.usr", "Exclude.Usr");
  EXPECT_EQ(RunDoor(), 0);
}

TEST_F(WrenfieldStartTest, DirectoryValues) {
  WriteFile("plain-file", "x");
  MakeDirectory("empty");
  struct Case { std::string main_node; int code; };
  const Case cases[] = {
      {dir() + "/main", 0},
      {dir() + "/main/", 0},      // holds MWORK
      {dir() + "/empty/", 6},     // a trailing slash needs an entry inside
      {dir() + "/empty", 0},
      {dir() + "/plain-file", 0}, // an ordinary file passes too
      {dir() + "/nope", 6},
      {"", 6},
  };
  // Only MAINNODE varies; THISNODE stays valid, so a 6 can come only from the value under test.
  for (const Case& c : cases) {
    Configure("MAINNODE=" + c.main_node + "\r\nTHISNODE=" + dir() + "/node1\r\n");
    EXPECT_EQ(RunDoor(), c.code) << c.main_node;
  }
}

TEST_F(WrenfieldStartTest, MainNodeIsCheckedBeforeThisNode) {
  // Both variables are unset, so 6 rather than 7 shows which is looked at first.
  Configure("");
  EXPECT_EQ(RunDoor(), 6);
  EXPECT_EQ(ErrorFile(), "Error 6 - variable 'MAINNODE' in configuration file is invalid. 01-31-1996 23:59:59\r\n");
}

}  // namespace
}  // namespace savedoor
