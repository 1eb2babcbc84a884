// The sysop tool: the sample board it makes (read back through the library),
// its refusal to overwrite a board, and its show and set commands.
#include "tools/board_tool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"
#include "tools/sample_board.h"

namespace boardtools {
namespace {

using boarddata::testing::TestBoard;

// What one run leaves behind: the exit code and the text of both streams, kept apart so a test can
// tell a result from a complaint.
struct ToolRun {
  int code;
  std::string out, err;
};

// Runs a command inside the test process. The library keeps its state in globals, so the units are
// reset after each run and the next call does not start from the buffers or open files of the
// last. A test that reads the board afterwards has to set WorkDir itself.
ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunBoardTool(args, out, err);
  boarddata::ResetAllUnitsForTesting();
  return {code, out.str(), err.str()};
}

class BoardTool : public ::testing::Test {
 protected:
  // Every test starts with its own sample board: 6 file areas, 5 conferences, 6 users and one
  // node. The numbers expected in the tests below rest on these counts.
  void SetUp() override {
    main_ = board_.Path("main");
    node_ = board_.Path("node");
    ASSERT_EQ(Tool({"sample", main_, node_}).code, 0);
  }
  TestBoard board_;
  std::string main_, node_;
};

TEST_F(BoardTool, SampleBoardHoldsWhatItPromises) {
  // The library looks for files below WorkDir, so it is set before the first read and again
  // further down for the node's file.
  boarddata::WorkDir = main_;
  boarddata::FAreaOpenRead(1);
  EXPECT_EQ(boarddata::FAreaCount(), static_cast<int32_t>(SampleAreas().size()));
  boarddata::FAreaClose();
  // Records are numbered from 1, so n is raised before each read, and the table's order must be
  // the order of the records.
  int16_t n = 0;
  int private_areas = 0;
  for (const SampleArea& area : SampleAreas()) {
    boarddata::FAreaReadOnce(++n);
    EXPECT_EQ(boarddata::FAreaGetName(), area.name);
    EXPECT_EQ(boarddata::FAreaGetSecurityLevel1(), area.level1);
    EXPECT_EQ(boarddata::FAreaGetSecurityLevel2(), area.level2);
    EXPECT_EQ(boarddata::FAreaGetPrivate(), area.is_private);
    private_areas += area.is_private;
  }
  // Makes sure the sample has private areas at all; without them the access checks below would
  // only ever expect 0.
  EXPECT_EQ(private_areas, 2);
  n = 0;
  for (const SampleConference& conference : SampleConferences()) {
    boarddata::MConfReadOnce(++n);
    EXPECT_EQ(boarddata::MConfGetName(), conference.name);
    EXPECT_EQ(boarddata::MConfGetPrivate(), conference.is_private);
  }
  // Conference 3 carries both networks, so this covers the joining of their names with a comma.
  boarddata::MConfReadOnce(3);
  EXPECT_EQ(boarddata::MConfNetworkList(), "WrenNet, Marsh Relay");

  boarddata::UsersReadOnce(1);
  EXPECT_EQ(boarddata::UsersGetName(), "SYSOP");
  // Copied out now, because each UsersReadOnce in the loop replaces the record that the getters
  // read from. The first pass reads the sysop again, so the comparison allows equal levels.
  const int16_t sysop_level = boarddata::UsersGetSecurityLevel();
  uint16_t u = 0;
  for (const SampleUser& user : SampleUsers()) {
    boarddata::UsersReadOnce(++u);
    EXPECT_EQ(boarddata::UsersGetName(), user.name);
    EXPECT_LE(boarddata::UsersGetSecurityLevel(), sysop_level);
    EXPECT_EQ(boarddata::UsersGetSavedFileArea(), user.saved_area);
    EXPECT_EQ(boarddata::UsersGetSavedConference(), user.saved_conference);
    for (int16_t a = 1; a <= static_cast<int16_t>(SampleAreas().size()); ++a) {
      boarddata::UsersSpfReadOnce(u, a);
      // An entry must be 1 exactly where the user's list names the column. All other columns are
      // read as well and must be 0, so a grant written to the wrong place shows up.
      const bool granted = std::count(user.private_areas.begin(), user.private_areas.end(), a) > 0;
      EXPECT_EQ(boarddata::UsersSpfGetAccess(), granted ? 1 : 0) << "user " << u << " area " << a;
    }
    for (int16_t c = 1; c <= static_cast<int16_t>(SampleConferences().size()); ++c) {
      boarddata::UsersSpmReadOnce(u, c);
      const bool granted = std::count(user.private_conferences.begin(), user.private_conferences.end(), c) > 0;
      EXPECT_EQ(boarddata::UsersSpmGetAccess(), granted ? 1 : 0) << "user " << u << " conf " << c;
    }
  }
  // One byte for each of 6 areas and 6 users, 36 bytes in all.
  EXPECT_EQ(board_.Size("main/MWORK/USERS.SPF"), 6 * 6);
  // Each user's row holds 5 conferences of 13 bytes, 65 in all, so 6 users take 390 bytes.
  EXPECT_EQ(board_.Size("main/MWORK/USERS.SPM"), 6 * 5 * 13);

  // DOORS.TMP belongs to the node, so the library has to look below the node's directory from here
  // on.
  boarddata::WorkDir = node_;
  // Stops the test if the record was not read, since the getters below would then say nothing
  // about the file.
  ASSERT_EQ(boarddata::DoorsTmpReadOnce(), 1);
  EXPECT_EQ(boarddata::DoorsTmpGetUserRecord(), 2);
  EXPECT_EQ(boarddata::DoorsTmpGetFileArea(), SampleDoorsTmp().current_area);
  EXPECT_EQ(boarddata::DoorsTmpGetConference(), SampleDoorsTmp().current_conference);
  EXPECT_EQ(board_.Size("node/NWORK/DOORS.TMP"), 42);
}

TEST_F(BoardTool, SampleRefusesToOverwriteUnlessForced) {
  // Marks the first byte of the sysop's name. It must still be 'X' after the refusal, and the
  // forced run has to turn it back into the 'S' of SYSOP.
  board_.WriteAt("main/MWORK/USERS.DAT", 0, {'X'});
  const ToolRun refused = Tool({"sample", main_, node_});
  EXPECT_EQ(refused.code, kRefusedExitCode);
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  EXPECT_EQ(board_.Read("main/MWORK/USERS.DAT")[0], 'X');

  // Ten records are more than the sample's six, so a forced run that only wrote over the start of
  // the file would leave it at 40960 bytes instead of 24576.
  board_.Write("main/MWORK/FAREA.DAT", std::vector<uint8_t>(10 * 4096, 0));
  EXPECT_EQ(Tool({"sample", "--force", main_, node_}).code, 0);
  EXPECT_EQ(board_.Size("main/MWORK/FAREA.DAT"), 6 * 4096) << "the old file must be replaced";
  EXPECT_EQ(board_.Read("main/MWORK/USERS.DAT")[0], 'S');

  // The other way to be refused: the node has a hand-off file but the main directory has no board.
  // An empty DOORS.TMP is enough for the node to count as there.
  const std::string fresh = board_.Path("fresh");
  std::filesystem::create_directories(fresh + "/NWORK");
  board_.Write("fresh/NWORK/DOORS.TMP", {});
  EXPECT_EQ(Tool({"sample", board_.Path("other"), fresh}).code, kRefusedExitCode);
}

// Each node its own DOORS.TMP and caller; a board that is there gets the
// nodes it lacks and keeps every byte of its own files.
TEST_F(BoardTool, SampleMakesSeveralNodesAndAddsNodesToABoard) {
  const std::string node2 = board_.Path("node2");
  const std::string node3 = board_.Path("node3");
  // Taken before the runs and compared after each one, to show that adding nodes leaves the user
  // file alone byte for byte.
  const std::vector<uint8_t> users = board_.Read("main/MWORK/USERS.DAT");
  struct Case {
    std::vector<std::string> nodes;
    int code;
    const char* said;
  };
  // The cases build on each other, so their order matters: the first run adds node2, the second
  // adds node3, and the third finds nothing lacking and is refused. An empty text is found in any
  // output, so the last case checks the code only.
  const Case cases[] = {
      {{node_, node2}, 0, "Kept the board in "},
      {{node_, node2, node3}, 0, "Kept node 2's hand-off file "},
      {{node_, node2, node3}, kRefusedExitCode, ""},  // nothing to add
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sample", main_};
    args.insert(args.end(), c.nodes.begin(), c.nodes.end());
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    // Sample switches the notices off while it makes its files, so none about an emptied file may
    // reach the error output.
    EXPECT_EQ(run.err.find("made empty"), std::string::npos) << run.err;
    EXPECT_EQ(board_.Read("main/MWORK/USERS.DAT"), users);
  }
  // The caller goes by the node's place on the command line: node 1 gets user 2, node 2 user 3 and
  // node 3 user 4.
  const std::pair<std::string, int32_t> callers[] = {{node_, 2}, {node2, 3}, {node3, 4}};
  for (const auto& [node, user] : callers) {
    boarddata::WorkDir = node;
    ASSERT_EQ(boarddata::DoorsTmpReadOnce(), 1) << node;
    EXPECT_EQ(boarddata::DoorsTmpGetUserRecord(), user) << node;
  }
  // Here the main board and both nodes are made in a single run, in directories that do not exist
  // yet.
  const ToolRun fresh = Tool({"sample", board_.Path("two/main"), board_.Path("two/node1"), board_.Path("two/node2")});
  EXPECT_EQ(fresh.code, 0) << fresh.err;
  EXPECT_NE(fresh.out.find("Made node 2's hand-off file " + board_.Path("two/node2") +
                           "/NWORK/DOORS.TMP:\n"
                           "  caller: user record 3"),
            std::string::npos)
      << fresh.out;
}

TEST_F(BoardTool, ShowPrintsOneFieldPerLine) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  // The cases cover one record, a whole file when the number is left out, a file name in lower
  // case, a matrix as a summary and as a single entry, and the node's file, which needs the node's
  // directory.
  const Case cases[] = {
      {{"show", main_, "FAREA.DAT", "4"},
       {"FAREA.DAT record 4 of 6", "Name = Beta Testers", "SecurityLevel1 = 20", "Private = 1"}},
      {{"show", main_, "farea.dat"}, {"FAREA.DAT record 1 of 6", "FAREA.DAT record 6 of 6"}},
      {{"show", main_, "MCONF.DAT", "5"}, {"Name = Sysop Lounge", "Private = 1", "Networks = 2"}},
      {{"show", main_, "NETWORK.DAT"}, {"Name = WrenNet", "Name = Marsh Relay"}},
      {{"show", main_, "USERS.DAT", "1"}, {"Name = SYSOP", "SecurityLevel = 255"}},
      {{"show", main_, "USERS.SPF"},
       {"USERS.SPF users = 6", "USERS.SPF row width = 6", "user 1 (SYSOP) granted file areas = 4, 6",
        "user 3 (Ben Marsh) granted file areas = none"}},
      {{"show", main_, "USERS.SPM", "2", "4"}, {"USERS.SPM user 2, conference 4", "Access = 1"}},
      {{"show", node_, "DOORS.TMP"}, {"UserRecord = 2", "CurrentFileArea = 1", "CurrentConference = 2"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, 0) << run.err;
    for (const std::string& line : c.lines) {
      // The line end is part of the search, so "Private = 1" is not satisfied by a longer number
      // such as 10.
      EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << " missing in\n" << run.out;
    }
  }
}

TEST_F(BoardTool, SetChangesOneFieldThroughAReadModifyWrite) {
  // One set for each kind of addressing: a record number, a user and column, and no number at all.
  EXPECT_EQ(Tool({"set", main_, "USERS.DAT", "2", "SavedFileArea", "6"}).code, 0);
  EXPECT_EQ(Tool({"set", main_, "USERS.SPF", "2", "6", "Access", "1"}).code, 0);
  EXPECT_EQ(Tool({"set", node_, "DOORS.TMP", "UserRecord", "3"}).code, 0);
  // The last set worked on the node's directory, so WorkDir has to go back to the main one before
  // USERS.DAT is read.
  boarddata::WorkDir = main_;
  boarddata::UsersReadOnce(2);
  EXPECT_EQ(boarddata::UsersGetSavedFileArea(), 6);
  // A field that was not named must come through the rewrite unchanged; the conference in
  // DOORS.TMP is checked for the same reason.
  EXPECT_EQ(boarddata::UsersGetName(), "Ada Reed");
  boarddata::UsersSpfReadOnce(2, 6);
  EXPECT_EQ(boarddata::UsersSpfGetAccess(), 1);
  boarddata::WorkDir = node_;
  boarddata::DoorsTmpReadOnce();
  EXPECT_EQ(boarddata::DoorsTmpGetUserRecord(), 3);
  EXPECT_EQ(boarddata::DoorsTmpGetConference(), 2);
}

// Text typed at a UTF-8 terminal is stored in CP437, as the board writes
// names; a character CP437 cannot show is refused by name.
TEST_F(BoardTool, SetStoresTextAsCp437) {
  struct Case {
    const char* typed;
    int code;
    const char* stored;   // Name in USERS.DAT afterwards
    const char* refusal;  // in the error output
  };
  // The split literals are needed: a hex escape runs on over every hex digit, so "\x96" followed
  // directly by "berg" would take in the b and e. The last two cases must leave the old name, one
  // for a character without a CP437 glyph and one for a byte that is no UTF-8.
  const Case cases[] = {
      {"Jos\xC3\xA9 Marsh", 0, "Jos\x82 Marsh", ""},
      {"\xC3\x85sa \xC3\x96"
       "berg",
       0,
       "\x8Fsa \x99"
       "berg",
       ""},
      {"Jos\xC3\xA9 \xE2\x82\xAC", kUsageExitCode, "Ada Reed",
       "value for Name holds \xE2\x82\xAC (U+20AC), which code page 437 has no glyph for"},
      {"Jos\x82", kUsageExitCode, "Ada Reed", "value for Name is no UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ToolRun run = Tool({"set", main_, "USERS.DAT", "2", "Name", c.typed});
    EXPECT_EQ(run.code, c.code) << run.err;
    // An empty refusal is found in any text, so for the accepted names this line proves nothing
    // and the exit code and stored name carry the check.
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    boarddata::WorkDir = main_;
    boarddata::UsersReadOnce(2);
    EXPECT_EQ(boarddata::UsersGetName(), c.stored);
    // Puts the old name back, because the refused cases expect to find "Ada Reed" whatever the
    // case before them stored.
    Tool({"set", main_, "USERS.DAT", "2", "Name", "Ada Reed"});
  }
}

TEST_F(BoardTool, BadRequestsChangeNothing) {
  const std::vector<uint8_t> users = board_.Read("main/MWORK/USERS.DAT");
  // The requests fail for different reasons: a value out of range, a field that cannot be set,
  // record 0, a user past the sixth, a missing record number, a record or column past the last, an
  // unknown file, a directory that is not there, an unknown command and no command at all.
  const std::vector<std::vector<std::string>> requests = {
      {"set", main_, "USERS.DAT", "2", "Int4", "256"},
      {"set", main_, "USERS.DAT", "2", "Filler", "x"},
      {"set", main_, "USERS.DAT", "0", "Name", "x"},
      {"set", main_, "USERS.SPF", "7", "1", "Access", "1"},
      {"set", main_, "USERS.DAT", "Name", "x"},
      {"show", main_, "NETWORK.DAT", "17"},
      {"show", main_, "USERS.SPM", "2", "6"},
      {"show", main_, "BOARD.DAT"},
      {"show", board_.Path("nowhere"), "USERS.DAT"},
      {"frobnicate"},
      {},
  };
  for (const auto& request : requests) {
    // The empty request has no last element, so back() must not be called on it for the message.
    EXPECT_EQ(Tool(request).code, kUsageExitCode) << (request.empty() ? "" : request.back());
  }
  EXPECT_EQ(board_.Read("main/MWORK/USERS.DAT"), users);
  // Asking for a board that is not there must not create its directory either.
  EXPECT_FALSE(board_.Exists("nowhere"));
}

// An area added to FAREA.DAT without widening USERS.SPF: the new area's
// entry would lie past the end of each user's row. set says so, fails, and
// changes nothing.
TEST_F(BoardTool, SetOfAnEntryOutsideItsUsersRowIsRefused) {
  // Writing record 7 of a file with 6 adds an area, and the next line adds a sixth conference. The
  // matrices keep their old row widths, so the new columns pass the range check but have no place
  // in a row.
  ASSERT_EQ(Tool({"set", main_, "FAREA.DAT", "7", "Name", "New Area"}).code, 0);
  ASSERT_EQ(Tool({"set", main_, "MCONF.DAT", "6", "Name", "New Conference"}).code, 0);
  const std::vector<uint8_t> spf = board_.Read("main/MWORK/USERS.SPF");
  const std::vector<uint8_t> spm = board_.Read("main/MWORK/USERS.SPM");
  struct Case {
    std::vector<std::string> request;
    std::string want;
  };
  // USERS.SPF has rows of 6 bytes with 1 byte for each entry, USERS.SPM rows of 65 bytes with 13
  // for each, so the messages also cover both "byte" and "bytes". One case takes a user in the
  // middle, the other the last user.
  const Case cases[] = {
      {{"set", main_, "USERS.SPF", "2", "7", "Access", "1"},
       "wrnboard: USERS.SPF user 2, file area 7: the entry lies outside the user's row and cannot "
       "be stored: a row is 6 bytes wide (6 entries of 1 byte), but FAREA.DAT has 7 file areas; "
       "writing it would lengthen the file and shift every user's entries. Nothing was changed.\n"},
      {{"set", main_, "USERS.SPM", "6", "6", "Access", "1"},
       "wrnboard: USERS.SPM user 6, conference 6: the entry lies outside the user's row and "
       "cannot be stored: a row is 65 bytes wide (5 entries of 13 bytes), but MCONF.DAT has 6 "
       "conferences; writing it would lengthen the file and shift every user's entries. Nothing "
       "was changed.\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.request);
    EXPECT_EQ(run.code, kRefusedExitCode);
    // A refused set must not print the line that reports a change.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.want);
  }
  EXPECT_EQ(board_.Read("main/MWORK/USERS.SPF"), spf);
  EXPECT_EQ(board_.Read("main/MWORK/USERS.SPM"), spm);
  // An entry inside the row is still set.
  EXPECT_EQ(Tool({"set", main_, "USERS.SPF", "2", "6", "Access", "1"}).code, 0);
}

// The program itself: a board file that cannot be opened ends it with the
// library's run-time error code and a message naming the file.
TEST_F(BoardTool, ProgramEndsWithTheBoardFileErrorCode) {
  // A directory in the file's place still exists by name, so the tool gets past its own existence
  // check and fails only when the library opens it.
  std::filesystem::remove(board_.Path("main/MWORK/FAREA.DAT"));
  std::filesystem::create_directory(board_.Path("main/MWORK/FAREA.DAT"));
  // This needs the real program, because RunBoardTool lets board file errors through and the exit
  // code is set outside it. The pipe carries standard output only, so the error output is sent
  // there too.
  const std::string command = std::string(DOORS_BIN_DIR) + "/wrnboard show " + main_ + " FAREA.DAT 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[256];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // pclose returns a wait status, not the exit code, so the test first makes sure the program
  // ended normally and then takes the code out of it.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 20);
  EXPECT_EQ(output, "wrnboard: FAreaOpen: cannot open " + main_ + "/MWORK/FAREA.DAT: Is a directory\n");
}

}  // namespace
}  // namespace boardtools
