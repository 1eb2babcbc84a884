// Wrenmarsh in-process, wholly in memory: the door's directory, the board's
// files and the error file live in the kit's in-memory file system, which
// the board library is put on too, and no test reaches the disk.
#include "wrenmarsh/wrenmarsh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/reset_for_testing.h"
#include "doorcommon/door_files.h"
#include "doorcommon/testing/board_builder.h"
#include "doorcommon/testing/board_files_opened.h"
#include "doorkit/program.h"
#include "doorkit/testing/kit_fixture.h"
#include "fileseam/system_file_system.h"
#include "fileseam/testing/memory_file_system.h"
#include "wrenmarsh/wrenmarsh_info.h"

namespace wrenmarsh {
namespace {

using doorcommon::testing::BoardBuilder;

const std::string kNamesFile(doorcommon::kExcludedNamesFile);
const std::string kLevelsFile(doorcommon::kExcludedLevelsFile);

class WrenmarshTest : public doorkit::testing::KitFixture {
 protected:
  // The board of the save door's tests: areas 1 open, 2 needs 50 or 100,
  // 3 private needing 10 or 200, 4 needs 300 or 20, 5 private and open,
  // 6 private needing 100 or 200; conferences 1 open, 2 needs 50, 3 and 4
  // private. JO CALLER (user 2, level 20) may use areas 5 and 6 and
  // conference 3.
  void SetUp() override {
    KitFixture::SetUp();
    disk_calls_ = fileseam::SystemFileCalls();
    boarddata::ResetAllUnitsForTesting();
    fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
    WriteFile(kNamesFile, "TWIT USER\r\n");
    WriteFile(kLevelsFile, "5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n");
    board_ = std::make_unique<BoardBuilder>(dir() + "/main", dir() + "/node1", files());
    for (auto [level1, level2, is_private] : {std::tuple{0, 0, false},
                                              {50, 100, false},
                                              {10, 200, true},
                                              {300, 20, false},
                                              {0, 0, true},
                                              {100, 200, true}}) {
      board_->AddArea(static_cast<int16_t>(level1), static_cast<int16_t>(level2), is_private);
    }
    board_->AddConference(0, 0, false);
    board_->AddConference(50, 50, false);
    board_->AddConference(0, 0, true);
    board_->AddConference(0, 0, true);
    board_->AddUser("SYSOP", 255);
    board_->AddUser("JO CALLER", 20);
    board_->GrantArea(2, 5);
    board_->GrantArea(2, 6);
    board_->GrantConference(2, 3);
    board_->WriteHandoff(2, 9, 9);
    Configure("MAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n");
  }
  void TearDown() override {
    boarddata::ResetAllUnitsForTesting();
    KitFixture::TearDown();
    // Everything ran in memory: the real file system was never called.
    EXPECT_EQ(fileseam::SystemFileCalls(), disk_calls_);
  }
  fileseam::testing::MemoryFileSystem& files() { return fake_.files(); }
  // Moves a file away, or back, as a sysop would.
  void Rename(const std::string& from, const std::string& to) {
    ASSERT_TRUE(files().Exists(from)) << from;
    files().WriteFile(to, files().Contents(from));
    files().Remove(from);
  }
  void Configure(const std::string& lines) { WriteFile("door.cfg", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\n" + lines); }
  int RunDoor(const std::string& command_tail = "NONE") {
    fake_.console.EndInput();  // the door never asks for anything
    const int code = Run([&command_tail] { RunWrenmarsh(command_tail); });
    EndSession();
    boarddata::ResetAllUnitsForTesting();
    return code;
  }
  std::string Handoff() const { return board_->NodeFile("NWORK/DOORS.TMP"); }
  std::string ErrorFile() const { return ReadFile("wrnms.err"); }

  // The library works on the kit's files for the whole test.
  boarddata::testing::UseFilesForLibrary library_files_{fake_.files()};
  uint64_t disk_calls_ = 0;
  std::unique_ptr<BoardBuilder> board_;
};

TEST_F(WrenmarshTest, SavedPairBecomesCurrentWhereTheCallerMayUseIt) {
  struct Case {
    int16_t saved_area, saved_conference, area, conference;
    const char* why;
  };
  const Case cases[] = {
      {4, 3, 4, 3, "second level reached; private conference with access"},
      {2, 3, 1, 3, "area below both levels falls back alone"},
      {3, 2, 1, 1, "private area without access; conference level too low"},
      {5, 4, 5, 1, "private area with access; private conference without"},
      {6, 1, 1, 1, "access does not help below both levels"},
      {1, 1, 1, 1, "number 1"},
      {0, 0, 9, 9, "never saved: the board's current pair stays"},
      {0, 3, 9, 3, "judged on their own: area left alone, conference applied"},
      {4, -5, 4, 9, "a negative conference is nothing saved"},
      {-1, 2, 9, 1, "nothing saved beside a refused conference"},
      {99, -5, 1, 9, "an area the sysop removed falls back; the conference stays"},
      {7, 5, 1, 1, "one past the last record of each"},
      {99, 99, 1, 1, "beyond the last record"},
  };
  for (const Case& c : cases) {
    board_->SetSavedPair(2, c.saved_area, c.saved_conference);
    board_->WriteHandoff(2, 9, 9);
    const std::string before = Handoff();
    const std::string users = board_->MainFile("MWORK/USERS.DAT");
    EXPECT_EQ(RunDoor(), 0) << c.why;
    EXPECT_EQ(board_->HandoffFileArea(), c.area) << c.why;
    EXPECT_EQ(board_->HandoffConference(), c.conference) << c.why;
    const std::string after = Handoff();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 2), before.substr(0, 2)) << c.why;  // every other byte as it was
    EXPECT_EQ(after.substr(6), before.substr(6)) << c.why;
    EXPECT_EQ(board_->MainFile("MWORK/USERS.DAT"), users) << c.why;
    EXPECT_FALSE(FileExists("wrnms.err"));
  }
}

// A logon does each thing once: every board file opened once and never
// looked at by path, the caller's record and DOORS.TMP each locked once
// (DOORS.TMP exclusively, from the caller's number to the write), the door's
// directory listed at most once,
// and nothing looked up for an error file that is never written.
TEST_F(WrenmarshTest, ALogonOpensEachFileOnceAndLocksTheCallersRecordOnce) {
  board_->SetSavedPair(2, 5, 3);  // both private and granted: every file is read
  board_->WriteHandoff(2, 9, 9);
  files().ClearCalls();
  EXPECT_EQ(RunDoor(), 0);
  using fileseam::testing::MemoryFileSystem;
  using Call = fileseam::Call;
  const std::string main = dir() + "/main/MWORK/", node = dir() + "/node1/NWORK/";
  // An access entry is one byte to the door, read whole without a lock.
  const struct {
    std::string path;
    int locks;
  } kFiles[] = {{main + "USERS.DAT", 1}, {main + "FAREA.DAT", 1}, {main + "MCONF.DAT", 1},
                {main + "USERS.SPF", 0}, {main + "USERS.SPM", 0}, {node + "DOORS.TMP", 1}};
  for (const auto& [path, locks] : kFiles) {
    EXPECT_EQ(files().CountCalls(Call::kOpen, path), 1) << path;
    EXPECT_EQ(files().CountCalls(Call::kLockRange, path), locks) << path;
    EXPECT_EQ(files().CountCalls(Call::kLStat, path), 0) << path;
    EXPECT_EQ(files().CountCalls(Call::kStat, path), 0) << path;  // lengths from the open files
  }
  const std::vector<MemoryFileSystem::Record> locks = files().RecordsOf(Call::kLockRange);
  for (const MemoryFileSystem::Record& lock : locks) {
    if (lock.path == node + "DOORS.TMP") {
      EXPECT_EQ(lock.lock, fileseam::LockKind::kExclusive);
    }
    if (lock.path == main + "USERS.DAT") {
      EXPECT_EQ(lock.lock, fileseam::LockKind::kShared);
    }
  }
  EXPECT_EQ(files().CountCalls(Call::kWriteAt, node + "DOORS.TMP"), 1);
  EXPECT_LE(files().RecordsOf(Call::kListDirectory).size(), 1u);
  for (const std::string& call : files().calls()) EXPECT_EQ(call.find("wrnms.err"), std::string::npos) << call;
  EXPECT_EQ(files().open_descriptors(), 0u);
  EXPECT_EQ(board_->HandoffFileArea(), 5);
  EXPECT_EQ(board_->HandoffConference(), 3);
}

// The whole logon's file calls, by call: the floor a run at every logon
// keeps to (the configuration listed once and read in one read, each list
// read in one read, each board file opened at once with no look before
// it, lengths taken only where a count or shape needs them), both as the
// bench starts it (NONE: the first *.CFG of the door's directory) and as a
// board does (the configuration named, its DOORFILE= a DOOR.SYS, each read
// by its path as written). A new call here is a cost paid at every logon
// of every caller.
TEST_F(WrenmarshTest, ALogonMakesNoFileCallBeyondItsFloor) {
  using Call = fileseam::Call;
  struct Expected {
    Call call;
    size_t local, board;
  };
  const Expected kFloor[] = {
      {Call::kListDirectory, 1, 0},  // the door's directory, for its configuration file
      {Call::kOpen, 9, 10},          // DOOR.CFG (and DOOR.SYS), two lists, six board files
      {Call::kRead, 3, 4},           // each of the door's files in one read
      {Call::kClose, 9, 10},
      // Only the drop file's, for its age (a drop file left long before the
      // start is noted): the opens below MAINNODE and THISNODE and of the two
      // lists are the installation's checks, and the listing tells
      // DOOR.CFG's kind
      {Call::kStat, 0, 1},
      // USERS.DAT's length (its count and the matrices' shapes), each
      // matrix's own (its row width), DOORS.TMP's right before and after the
      // write; a definition's read itself tells whether it is on file; and
      // each of the door's files right after its open, refused unread when
      // it is no regular file (a FIFO, /dev/null)
      {Call::kFStat, 8, 9},
      {Call::kLStat, 0, 0},
      {Call::kLockRange, 4, 4},  // each board file once but the matrices
      {Call::kReadAt, 6, 6},
      {Call::kWriteAt, 1, 1},  // the pair, into DOORS.TMP
      {Call::kWrite, 0, 0},
  };
  WriteFile("BOARD.CFG", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nMAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() +
                             "/node1\r\nDOORFILE=" + dir() + "/node1/DOOR.SYS\r\n");
  std::string door_sys;
  for (int line = 1; line <= 31; ++line) {
    door_sys += std::string(line == 1 ? "COM0:" : line == 10 ? "JO CALLER" : line == 19 ? "30" : "") + "\r\n";
  }
  files().WriteFile(dir() + "/node1/DOOR.SYS", door_sys);
  for (const bool board : {false, true}) {
    board_->SetSavedPair(2, 5, 3);  // both private and granted: every file is read
    board_->WriteHandoff(2, 9, 9);
    files().ClearCalls();
    EXPECT_EQ(RunDoor(board ? "BOARD.CFG" : "NONE"), 0);
    for (const Expected& expected : kFloor) {
      EXPECT_EQ(files().RecordsOf(expected.call).size(), board ? expected.board : expected.local)
          << fileseam::CallName(expected.call) << (board ? " (a board's start)" : " (NONE)");
    }
  }
}

// Nothing to apply: DOORS.TMP, held from the caller's number on, is let go
// unwritten.
TEST_F(WrenmarshTest, NothingToApplyLetsTheHandOffGoUnwritten) {
  board_->SetSavedPair(2, 0, 0);
  board_->WriteHandoff(2, 9, 9);
  const std::string before = Handoff();
  files().ClearCalls();
  EXPECT_EQ(RunDoor(), 0);
  const std::string node = dir() + "/node1/NWORK/DOORS.TMP";
  EXPECT_EQ(files().CountCalls(fileseam::Call::kOpen, node), 1);
  EXPECT_EQ(files().CountCalls(fileseam::Call::kWriteAt, node), 0);
  EXPECT_EQ(files().CountCalls(fileseam::Call::kClose, node), 1);
  EXPECT_EQ(Handoff(), before);
}

// --help names the board files the door opens, and no other: a saved
// private area and conference open both access matrices.
TEST_F(WrenmarshTest, HelpNamesTheBoardFilesItOpens) {
  board_->SetSavedPair(2, 5, 3);
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_EQ(board_->HandoffFileArea(), 5);
  EXPECT_EQ(doorcommon::testing::BoardFilesOpened(files()),
            doorcommon::testing::BoardFilesInHelp(WrenmarshInfo().help));
}

TEST_F(WrenmarshTest, ChecksInTheirOrderWithTheirLines) {
  struct Case {
    std::string config;
    std::string remove;
    int code;
    const char* line;
    const char* where;  // what the second line says was looked for
  };
  const Case cases[] = {
      {"", "", 3, "Error 3 - variable 'MAINNODE' invalid in configuration file. ", "MAINNODE= is not set"},
      {"MAINNODE=" + dir() + "/main\r\n", "", 4, "Error 4 - variable 'THISNODE' invalid in configuration file. ",
       "THISNODE= is not set"},
      {"MAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n", kLevelsFile, 5,
       "Error 5 - file 'EXCLUDE.SEC' missing. ", "Looked for /door/exclude.sec in any letter case"},
      {"MAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n", kNamesFile, 6,
       "Error 6 - file 'EXCLUDE.USR' missing. ", "Looked for /door/exclude.usr in any letter case"},
  };
  for (const Case& c : cases) {
    Configure(c.config);
    const std::string moved = c.remove.empty() ? "" : c.remove + ".away";
    if (!c.remove.empty()) {
      Rename(c.remove, moved);
    }
    const std::string before = Handoff();
    EXPECT_EQ(RunDoor(), c.code);
    EXPECT_EQ(ErrorFile(), std::string(c.line) + "01-31-1996 23:59:59\r\n      * " + c.where +
                               "; configuration /door/door.cfg, local session, current directory /door\r\n");
    EXPECT_EQ(Handoff(), before);
    if (!c.remove.empty()) {
      Rename(moved, c.remove);
    }
    files().Remove("wrnms.err");
  }
}

// The installation's faults, alone and together with another, each ending
// the door with the same code and error-file line whatever the door asks
// first: the lowest-numbered check that fails is the one reported, before
// a missing DOORS.TMP or a caller not on file, and nothing is written into
// DOORS.TMP.
TEST_F(WrenmarshTest, InstallationFaultsReportTheFirstFailingCheck) {
  const std::string main = dir() + "/main", node = dir() + "/node1", nowhere = dir() + "/nowhere";
  const std::string kMainLine = "Error 3 - variable 'MAINNODE' invalid in configuration file. ";
  const std::string kNodeLine = "Error 4 - variable 'THISNODE' invalid in configuration file. ";
  const std::string kLevelsLine = "Error 5 - file 'EXCLUDE.SEC' missing. ";
  const std::string kNamesLine = "Error 6 - file 'EXCLUDE.USR' missing. ";
  const std::string kHandoffLine = "Error 14 - file 'DOORS.TMP' missing. ";
  auto names_no = [](const std::string& key, const std::string& value) {
    return key + "=\"" + value + "\" names no directory with entries";
  };
  const std::string kLevelsWhere = "Looked for /door/exclude.sec in any letter case";
  const std::string kNamesWhere = "Looked for /door/exclude.usr in any letter case";
  enum Fault {
    kNone = 0,
    kNoLevels = 1,
    kNoNames = 2,
    kLevelsADirectory = 4,
    kNamesADirectory = 8,
    kNoHandoff = 16,
    kNotOnFile = 32,
    kListsInUpperCase = 64,
    kLevelsAFifo = 128,
    kNamesADevice = 256,      // a link to /dev/null, as stat sees it
    kMainNotConnected = 512,  // a network volume whose servers are gone
  };
  struct Case {
    std::string main_node, this_node;
    int faults;
    int code;
    std::string line, where;  // the error file's two lines, the date left out; none for ""
  };
  const Case cases[] = {
      {nowhere, node, kNone, 3, kMainLine, names_no("MAINNODE", nowhere)},
      {main, nowhere, kNone, 4, kNodeLine, names_no("THISNODE", nowhere)},
      {nowhere, nowhere, kNone, 3, kMainLine, names_no("MAINNODE", nowhere)},
      {nowhere, "", kNone, 3, kMainLine, names_no("MAINNODE", nowhere)},
      {".", nowhere, kNone, 3, kMainLine, names_no("MAINNODE", ".")},
      {nowhere, node, kNoLevels | kNoNames, 3, kMainLine, names_no("MAINNODE", nowhere)},
      {main, nowhere, kNoNames, 4, kNodeLine, names_no("THISNODE", nowhere)},
      {main, nowhere, kNotOnFile, 4, kNodeLine, names_no("THISNODE", nowhere)},
      {main, node, kNoLevels, 5, kLevelsLine, kLevelsWhere},
      {main, node, kNoLevels | kNoNames, 5, kLevelsLine, kLevelsWhere},
      {main, node, kNoNames, 6, kNamesLine, kNamesWhere},
      {main, node, kLevelsADirectory, 5, kLevelsLine, "/door/exclude.sec is a directory, not a file"},
      {main, node, kNamesADirectory, 6, kNamesLine, "/door/exclude.usr is a directory, not a file"},
      // Opened without waiting and refused unread, then reported by its
      // check as what it is.
      {main, node, kLevelsAFifo, 5, kLevelsLine, "/door/exclude.sec is a FIFO, not a file"},
      {main, node, kNamesADevice, 6, kNamesLine, "/door/exclude.usr is a character device, not a file"},
      {main, node, kMainNotConnected, 3, kMainLine,
       "MAINNODE=\"" + main + "\" could not be looked at: stat " + main + ": Transport endpoint is not connected"},
      {main, node, kNoHandoff | kNoNames, 6, kNamesLine, kNamesWhere},
      {main, node, kNotOnFile | kNoLevels, 5, kLevelsLine, kLevelsWhere},
      {main + "/", node + "/", kNoNames, 6, kNamesLine, kNamesWhere},
      {dir() + "/empty/", node, kNone, 3, kMainLine, names_no("MAINNODE", dir() + "/empty/")},
      {main, dir() + "/empty/", kNone, 4, kNodeLine, names_no("THISNODE", dir() + "/empty/")},
      // A directory without the files it should hold passes the check; the
      // file itself is then missing.
      {main, main, kNone, 0, kHandoffLine, "Looked for " + main + "/NWORK/DOORS.TMP in any letter case"},
      {node, node, kNone, 20, "*", ""},
      {main, node, kNoHandoff, 0, kHandoffLine, "Looked for " + node + "/NWORK/DOORS.TMP in any letter case"},
      {main, node, kListsInUpperCase, 0, "", ""},
      {main, node, kNone, 0, "", ""},
  };
  MakeDirectory("empty");
  const std::string handoff = node + "/NWORK/DOORS.TMP";
  for (const Case& c : cases) {
    const std::string about = c.main_node + " " + c.this_node + " faults " + std::to_string(c.faults);
    Configure("MAINNODE=" + c.main_node + "\r\nTHISNODE=" + c.this_node + "\r\n");
    board_->SetSavedPair(2, 4, 3);
    board_->WriteHandoff((c.faults & kNotOnFile) != 0 ? 3 : 2, 9, 9);
    const std::string before = Handoff();
    const std::string levels = ReadFile(kLevelsFile), names = ReadFile(kNamesFile);
    if ((c.faults & (kNoLevels | kLevelsADirectory | kListsInUpperCase | kLevelsAFifo)) != 0) {
      files().Remove(kLevelsFile);
    }
    if ((c.faults & (kNoNames | kNamesADirectory | kListsInUpperCase | kNamesADevice)) != 0) {
      files().Remove(kNamesFile);
    }
    if ((c.faults & kLevelsADirectory) != 0) MakeDirectory(kLevelsFile);
    if ((c.faults & kNamesADirectory) != 0) MakeDirectory(kNamesFile);
    if ((c.faults & kLevelsAFifo) != 0) files().MakeSpecial(kLevelsFile, fileseam::EntryType::kFifo);
    if ((c.faults & kNamesADevice) != 0) files().MakeSpecial(kNamesFile, fileseam::EntryType::kCharacterDevice);
    if ((c.faults & kMainNotConnected) != 0) {
      files().Fail(fileseam::Call::kOpen, main + "/MWORK/USERS.DAT", ENOTCONN, -1);
      files().Fail(fileseam::Call::kStat, main, ENOTCONN, -1);
    }
    if ((c.faults & kListsInUpperCase) != 0) {
      WriteFile("EXCLUDE.SEC", levels);
      WriteFile("EXCLUDE.USR", names);
    }
    if ((c.faults & kNoHandoff) != 0) files().Remove(handoff);

    EXPECT_EQ(RunDoor(), c.code) << about;
    if (c.line == "*") {
      // A board file's own failure, told as the kit tells a run-time error.
    } else if (c.line.empty()) {
      EXPECT_FALSE(FileExists("wrnms.err")) << about;
    } else {
      EXPECT_EQ(ErrorFile(), c.line + "01-31-1996 23:59:59\r\n      * " + c.where +
                                 "; configuration /door/door.cfg, local session, current directory /door\r\n")
          << about;
    }
    if ((c.faults & kNoHandoff) != 0) {
      EXPECT_FALSE(files().Exists(handoff)) << about;
      files().WriteFile(handoff, before);
    } else if (c.code != 0 || c.line != "") {
      EXPECT_EQ(Handoff(), before) << about;
    } else {
      EXPECT_EQ(board_->HandoffFileArea(), 4) << about;
    }
    EXPECT_EQ(files().open_descriptors(), 0u) << about;
    files().ClearFailures();
    for (const char* upper : {"EXCLUDE.SEC", "EXCLUDE.USR"}) {
      if (files().Exists(upper)) files().Remove(upper);
    }
    for (const std::string& list : {kLevelsFile, kNamesFile}) {
      if (files().Exists(list)) files().Remove(list);
    }
    WriteFile(kLevelsFile, levels);
    WriteFile(kNamesFile, names);
    if (FileExists("wrnms.err")) files().Remove("wrnms.err");
  }
}

// The door hands the kit its keys, so the DEBUG report names a misspelt one.
TEST_F(WrenmarshTest, DebugReportNamesANearMissOfTheDoorsKeys) {
  Configure("MAINNODE=" + dir() + "/main\r\nTHISNOD=" + dir() + "/node1\r\n");
  fake_.console.EndInput();
  EXPECT_EQ(Run([] { RunWrenmarsh("DEBUG"); }), 7);
  EndSession();
  EXPECT_NE(ErrorFile().find("the doors look for THISNODE="), std::string::npos) << ErrorFile();
}

TEST_F(WrenmarshTest, DotAndDotDotFailTheDirectoryCheck) {
  struct Case {
    std::string main_node, this_node;
    int code;
  };
  const Case cases[] = {
      {".", dir() + "/node1", 3},
      {dir() + "/main/..", dir() + "/node1", 3},
      {dir() + "/main", "..", 4},
      {dir() + "/main", dir() + "/node1/.", 4},
      {dir() + "/main/", dir() + "/node1/", 0},
  };
  for (const Case& c : cases) {
    Configure("MAINNODE=" + c.main_node + "\r\nTHISNODE=" + c.this_node + "\r\n");
    const std::string before = Handoff();
    EXPECT_EQ(RunDoor(), c.code) << c.main_node << " " << c.this_node;
    if (c.code != 0) {
      EXPECT_EQ(Handoff(), before);
    }
    files().Remove("wrnms.err");
  }
}

TEST_F(WrenmarshTest, NeedsNoScreenFiles) {
  board_->SetSavedPair(2, 4, 3);
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_EQ(board_->HandoffFileArea(), 4);
  // The caller sees the screen cleared and the kit's closing line, nothing else.
  EXPECT_EQ(output(), "\x1b[2J\x1b[H\x1b[0;37;40m\r\nReturning to the board\r\n");
}

TEST_F(WrenmarshTest, ExcludedCallerIsLeftAloneWithoutAScreenOrPause) {
  for (const char* names : {"JO CALLER\r\n", ""}) {
    WriteFile(kNamesFile, names);
    WriteFile(kLevelsFile, *names ? "5\r\n" : "20\r\n");
    board_->SetSavedPair(2, 4, 3);
    const std::string before = Handoff();
    EXPECT_EQ(RunDoor(), 0);
    EXPECT_EQ(Handoff(), before);
    EXPECT_EQ(fake_.clock.slept_ms(), 0);
    EXPECT_FALSE(FileExists("wrnms.err"));
  }
}

TEST_F(WrenmarshTest, BlankLevelLineLeavesLevelZeroCallersUntouched) {
  board_->AddUser("NEW CALLER", 0, 4, 3);
  board_->WriteHandoff(3, 9, 9);
  WriteFile(kLevelsFile, "\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n");
  const std::string before = Handoff();
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_EQ(Handoff(), before);
}

TEST_F(WrenmarshTest, MissingHandoffIsLoggedEndsWithZeroAndIsNeverCreated) {
  files().Remove(dir() + "/node1/NWORK/DOORS.TMP");
  const std::string users = board_->MainFile("MWORK/USERS.DAT");
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_FALSE(FileExists("node1/NWORK/DOORS.TMP"));
  EXPECT_EQ(board_->MainFile("MWORK/USERS.DAT"), users);
  // The full path tried tells a THISNODE naming the wrong node.
  const std::string entry =
      "Error 14 - file 'DOORS.TMP' missing. 01-31-1996 23:59:59\r\n"
      "      * Looked for /door/node1/NWORK/DOORS.TMP in any letter case; configuration /door/door.cfg, local "
      "session, current directory /door\r\n";
  EXPECT_EQ(ErrorFile(), entry);
  // A second logon adds its own lines below the first.
  EXPECT_EQ(RunDoor(), 0);
  EXPECT_EQ(ErrorFile(), entry + entry);
}

TEST_F(WrenmarshTest, CallerNotInTheUserFileIsReportedAndNothingApplied) {
  for (int32_t record : {0, 3, 65538}) {
    board_->WriteHandoff(record, 9, 9);
    const std::string before = Handoff();
    EXPECT_EQ(RunDoor(), 15) << record;
    EXPECT_EQ(Handoff(), before);
    EXPECT_EQ(ErrorFile(),
              "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. 01-31-1996 23:59:59\r\n"
              "      * Record " +
                  std::to_string(record) +
                  " from /door/node1/NWORK/DOORS.TMP is not in /door/main/MWORK/USERS.DAT; configuration "
                  "/door/door.cfg, local session, current directory /door\r\n");
    files().Remove("wrnms.err");
  }
  // An empty DOORS.TMP is named as what is wrong, and left empty.
  files().WriteFile(dir() + "/node1/NWORK/DOORS.TMP", "");
  EXPECT_EQ(RunDoor(), 15);
  EXPECT_EQ(Handoff(), "");
  EXPECT_EQ(ErrorFile(),
            "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. 01-31-1996 23:59:59\r\n"
            "      * /door/node1/NWORK/DOORS.TMP is empty, so it names no caller's record; configuration "
            "/door/door.cfg, local session, current directory /door\r\n");
}

// A close of DOORS.TMP that fails after the write, with the caller still
// there, gone before the door opened it, or going while the close hangs on the
// file server: error 20 with the line saying the change may not be stored,
// or, once the caller is gone, the kit's carrier lost with both.
enum class Carrier { kPresent, kGoneBefore, kGoesDuring };

class WrenmarshCloseFaultTest : public WrenmarshTest, public ::testing::WithParamInterface<Carrier> {};

TEST_P(WrenmarshCloseFaultTest, AFailedCloseOfTheHandOffSaysTheChangeMayBeLost) {
  const std::string handoff = dir() + "/node1/NWORK/DOORS.TMP";
  board_->SetSavedPair(2, 4, 3);
  files().Fail(fileseam::Call::kClose, handoff, EIO);
  // Before: as the door first opens DOORS.TMP, once its start-up has shown
  // what it shows; during: inside the failing close.
  auto hang_up = [this] { fake_.console.HangUp(); };
  if (GetParam() == Carrier::kGoneBefore) files().During(fileseam::Call::kOpen, handoff, hang_up);
  if (GetParam() == Carrier::kGoesDuring) files().During(fileseam::Call::kClose, handoff, hang_up);
  fake_.console.EndInput();
  const int code = doorkit::RunProgram([] { RunWrenmarsh("NONE"); });
  boarddata::ResetAllUnitsForTesting();
  files().ClearFailures();
  const std::string failure = "DoorsTmpWriteClose: cannot close " + handoff + ": Input/output error";
  const std::string detail =
      "      * The change to DOORS.TMP (the current file area and conference of JO CALLER, USERS.DAT record 2) may "
      "not have been stored: closing " +
      handoff + " failed: Input/output error; configuration /door/door.cfg, local session, current directory /door\r\n";
  if (GetParam() == Carrier::kPresent) {
    EXPECT_EQ(code, 20);
    EXPECT_EQ(ErrorFile(), "Error 20 - " + failure + ". 01-31-1996 23:59:59\r\n" + detail);
  } else {
    EXPECT_EQ(code, 7);
    EXPECT_EQ(ErrorFile(),
              "Error # 7 occured within the DoorKit SUB.\r\n      * Carrier lost: the line has hung up.\r\n"
              "      * A board file failed meanwhile: " +
                  failure + ".\r\n" + detail + "  At 01-31-1996 23:59:59, local session, caller SAM SYSOP\r\n");
  }
  // The write itself went through; nothing else was touched.
  EXPECT_EQ(board_->HandoffFileArea(), 4);
  EXPECT_EQ(board_->HandoffConference(), 3);
}

INSTANTIATE_TEST_SUITE_P(EachCarrier, WrenmarshCloseFaultTest,
                         ::testing::Values(Carrier::kPresent, Carrier::kGoneBefore, Carrier::kGoesDuring),
                         [](const ::testing::TestParamInfo<Carrier>& param) {
                           return param.param == Carrier::kPresent      ? std::string("CallerPresent")
                                  : param.param == Carrier::kGoneBefore ? std::string("HungUpBefore")
                                                                        : std::string("HungUpDuring");
                         });

}  // namespace
}  // namespace wrenmarsh
