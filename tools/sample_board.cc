// The sample board, written through the board data-file library.
#include "tools/sample_board.h"

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/file_io.h"
#include "boarddata/inspect.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"

namespace boardtools {
namespace {

// Lays a directory or file down through the library's seam; a failure is a
// board file error like any other (exit code 20, with the path and reason).
void MakeOrFail(std::string_view action, const std::string& path, int (*make)(const std::string&)) {
  // The callback reports through its return value: zero lets the caller go on, anything else goes
  // to ErrorText for the reason and ends the run of steps by a throw.
  if (const int error = make(path)) {
    throw boarddata::BoardFileError("wrnboard sample", std::string(action), path, boarddata::file_io::ErrorText(error));
  }
}

using boarddata::BoardFileId;

// The six files that make up the main node. MainBoardExists tests this list and MakeSampleMain
// removes by it, so a file added here is both looked for and replaced. DOORS.TMP is not in it
// because it belongs to a node's directory and has its own test in NodeExists.
constexpr BoardFileId kMainFiles[] = {BoardFileId::kFArea, BoardFileId::kMConf,    BoardFileId::kNetwork,
                                      BoardFileId::kUsers, BoardFileId::kUsersSpf, BoardFileId::kUsersSpm};

// Joins the numbers for the report lines: {1, 2} gives "1, 2". The text is still empty before the
// first number, which is why no comma leads, and an empty list reads "none".
std::string List(const std::vector<int16_t>& numbers) {
  std::string text;
  for (int16_t n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text.empty() ? "none" : text;
}

// Fills the open file record by record: InitRecord starts a record, the setters fill it and Write
// stores it under the same number. Numbers come from the position in SampleAreas, counted from 1,
// so "Beta Testers", fourth in the list, is file area 4. The private areas granted to users refer
// to these numbers.
void WriteAreas(std::ostream& report) {
  boarddata::FAreaOpen();
  int16_t n = 0;
  for (const SampleArea& area : SampleAreas()) {
    boarddata::FAreaInitRecord(++n);
    boarddata::FAreaSetName(area.name);
    boarddata::FAreaSetSecurityLevel1(area.level1);
    boarddata::FAreaSetSecurityLevel2(area.level2);
    boarddata::FAreaSetPrivate(area.is_private);
    boarddata::FAreaWrite(n);
    report << "  file area " << n << ": " << area.name << ", levels " << area.level1 << "/" << area.level2
           << (area.is_private ? ", private" : "") << "\n";
  }
  boarddata::FAreaClose();
}

// Numbers the networks from 1 in list order. The conferences name their networks by these numbers,
// so "WrenNet" has to stay first to remain network 1.
void WriteNetworks(std::ostream& report) {
  boarddata::NetworkOpen();
  int16_t n = 0;
  for (const std::string& name : SampleNetworks()) {
    boarddata::NetworkInitRecord(++n);
    boarddata::NetworkSetName(name);
    boarddata::NetworkWrite(n);
    report << "  network " << n << ": " << name << "\n";
  }
  boarddata::NetworkClose();
}

void WriteConferences(std::ostream& report) {
  boarddata::MConfOpen();
  int16_t n = 0;
  for (const SampleConference& conference : SampleConferences()) {
    boarddata::MConfInitRecord(++n);
    boarddata::MConfSetName(conference.name);
    boarddata::MConfSetSecurityLevel1(conference.level1);
    boarddata::MConfSetSecurityLevel2(conference.level2);
    boarddata::MConfSetPrivate(conference.is_private);
    // Only the networks listed are switched on; the others keep what MConfInitRecord gave them.
    // "Programming" with {1, 2} gets two calls, "Main Board" with an empty list gets none.
    for (int16_t network : conference.networks) boarddata::MConfSetNetwork(network, 1);
    boarddata::MConfWrite(n);
    report << "  conference " << n << ": " << conference.name << ", levels " << conference.level1 << "/"
           << conference.level2 << (conference.is_private ? ", private" : "") << ", networks "
           << List(conference.networks) << "\n";
  }
  boarddata::MConfClose();
}

// Users are added the way the board adds them: the record first, then a zero
// row for the new user in each access matrix, then the grants.
void WriteUsers(std::ostream& report) {
  uint16_t n = 0;
  for (const SampleUser& user : SampleUsers()) {
    ++n;
    // The user file is opened and closed for each user, so it is shut again before the two
    // matrices are opened in turn for the same user number.
    boarddata::UsersOpen();
    boarddata::UsersInitRecord(n);
    boarddata::UsersSetName(user.name);
    boarddata::UsersSetSecurityLevel(user.level);
    boarddata::UsersSetSavedFileArea(user.saved_area);
    boarddata::UsersSetSavedConference(user.saved_conference);
    boarddata::UsersWrite(n);
    boarddata::UsersClose();

    boarddata::UsersSpfOpen();
    boarddata::UsersSpfClearUser(n);
    boarddata::UsersSpfClose();
    boarddata::UsersSpmOpen();
    boarddata::UsersSpmClearUser(n);
    boarddata::UsersSpmClose();

    // Each grant is a round of its own: open at the user's row and the area's column, set the
    // access, write to that same pair, close. These grants have to follow UsersSpfClearUser, which
    // would otherwise wipe them. The sysop's {4, 6} takes two rounds; a user with an empty list
    // keeps the zero row.
    for (int16_t area : user.private_areas) {
      boarddata::UsersSpfOpenRead(n, area);
      boarddata::UsersSpfSetAccess(1);
      boarddata::UsersSpfWrite(n, area);
      boarddata::UsersSpfClose();
    }
    for (int16_t conference : user.private_conferences) {
      boarddata::UsersSpmOpenRead(n, conference);
      boarddata::UsersSpmSetAccess(1);
      boarddata::UsersSpmWrite(n, conference);
      boarddata::UsersSpmClose();
    }
    report << "  user " << n << ": " << user.name << ", level " << user.level << ", saved file area " << user.saved_area
           << ", saved conference " << user.saved_conference << ", private file areas " << List(user.private_areas)
           << ", private conferences " << List(user.private_conferences) << "\n";
  }
}

// The library never creates the hand-off file (the board does), so the tool
// lays down an empty one and fills it through the library.
void WriteDoorsTmp(const std::string& node_dir, int node, std::ostream& report) {
  // WorkDir is shared by the whole library and decides where BoardFilePath and the DoorsTmp calls
  // look, so it must be set before the path is asked for. It stays on this node's directory after
  // the return.
  boarddata::WorkDir = node_dir;
  const std::string path = boarddata::BoardFilePath(BoardFileId::kDoorsTmp);
  // NWORK has to exist before the file can be created in it.
  MakeOrFail("make the directory", node_dir + "/NWORK", boarddata::file_io::MakeDirectories);
  MakeOrFail("create", path, boarddata::file_io::MakeEmptyFile);
  const SampleCaller caller = SampleDoorsTmpOfNode(node);
  // The record is changed between the opening read and DoorsTmpWriteClose, which both stores it
  // and ends the access, so no separate close follows.
  boarddata::DoorsTmpOpenRead();
  boarddata::DoorsTmpSetUserRecord(caller.user_record);
  boarddata::DoorsTmpSetFileArea(caller.current_area);
  boarddata::DoorsTmpSetConference(caller.current_conference);
  boarddata::DoorsTmpWriteClose();
  report << "  caller: user record " << caller.user_record << ", current file area " << caller.current_area
         << ", current conference " << caller.current_conference << "\n";
}

}  // namespace

// The position in this list is the area's number, so inserting or moving an entry shifts the areas
// that SampleUsers saves and grants. Areas 4 and 6 are the private ones. "Games" is the one entry
// whose two levels differ. The list is built on the first call and the reference stays valid until
// the program ends.
const std::vector<SampleArea>& SampleAreas() {
  static const std::vector<SampleArea> areas = {
      {"General Files", 10, 10, 0},
      {"Utilities", 20, 20, 0},
      {"Games", 100, 20, 0},
      {"Beta Testers", 20, 20, 1},
      {"Registered Software", 100, 100, 0},
      {"Sysop Uploads", 255, 255, 1},
  };
  return areas;
}

// The last member holds network numbers, which must lie within SampleNetworks (1 or 2).
// Conferences 4 and 5 are private, and the grants in SampleUsers count on those positions.
const std::vector<SampleConference>& SampleConferences() {
  static const std::vector<SampleConference> conferences = {
      {"Main Board", 10, 10, 0, {}}, {"Local Chat", 10, 10, 0, {1}},     {"Programming", 20, 20, 0, {1, 2}},
      {"Moderators", 20, 20, 1, {}}, {"Sysop Lounge", 255, 255, 1, {2}},
  };
  return conferences;
}

const std::vector<std::string>& SampleNetworks() {
  static const std::vector<std::string> networks = {"WrenNet", "Marsh Relay"};
  return networks;
}

// The position is the user number, and user 1 must remain the sysop because SampleDoorsTmpOfNode
// skips the first entry. Some saved places are out of reach by design of the data: Ben Marsh at
// level 10 has saved area 2, which asks for 20, and the two-node test expects him to fall back to
// area 1. Changing levels or saved numbers here changes what the tests see.
const std::vector<SampleUser>& SampleUsers() {
  static const std::vector<SampleUser> users = {
      {"SYSOP", 255, 1, 1, {4, 6}, {4, 5}}, {"Ada Reed", 20, 4, 4, {4}, {4}}, {"Ben Marsh", 10, 2, 3, {}, {}},
      {"Cora Finch", 100, 5, 3, {4}, {4}},  {"Dan Heron", 20, 6, 5, {}, {}},  {"Eve Sparrow", 10, 1, 2, {}, {}},
  };
  return users;
}

SampleCaller SampleDoorsTmp() { return SampleDoorsTmpOfNode(1); }

SampleCaller SampleDoorsTmpOfNode(int node) {
  // Every user but the sysop, in turn.
  const int callers = static_cast<int>(SampleUsers().size()) - 1;
  // With six users there are five callers: node 1 gives 2 + 0 % 5 = 2, node 5 gives 6, and node 6
  // starts again at 2. Nodes count from 1; node 0 would come out as record 1, the sysop. Every
  // caller starts in file area 1 and conference 2.
  return {2 + (node - 1) % callers, 1, 2};
}

// One file of the six is enough for a yes, so a half-made board counts as a board. The call leaves
// WorkDir pointing at main_dir.
bool MainBoardExists(const std::string& main_dir) {
  boarddata::WorkDir = main_dir;
  for (BoardFileId file : kMainFiles) {
    if (boarddata::BoardFileExists(file)) return true;
  }
  return false;
}

bool NodeExists(const std::string& node_dir) {
  boarddata::WorkDir = node_dir;
  return boarddata::BoardFileExists(BoardFileId::kDoorsTmp);
}

// Replaces without asking, so a caller who wants to keep a board has to consult MainBoardExists
// first. All the old files go before the first record is written, so none of their records can
// linger behind the sample's. An error on the way throws and leaves the board as far as it got.
void MakeSampleMain(const std::string& main_dir, std::ostream& report) {
  boarddata::WorkDir = main_dir;
  MakeOrFail("make the directory", main_dir + "/MWORK", boarddata::file_io::MakeDirectories);
  for (BoardFileId file : kMainFiles) {
    MakeOrFail("remove", boarddata::BoardFilePath(file), boarddata::file_io::RemoveFile);
  }
  report << "Made a sample board in " << main_dir << "/MWORK:\n";
  WriteAreas(report);
  WriteNetworks(report);
  WriteConferences(report);
  WriteUsers(report);
}

// Works without the main node's files: the caller's record number is computed from SampleUsers,
// not read from USERS.DAT. That lets a node be added to a board that already exists.
void MakeSampleNode(const std::string& node_dir, int node, std::ostream& report) {
  report << "Made node " << node << "'s hand-off file " << node_dir << "/NWORK/DOORS.TMP:\n";
  WriteDoorsTmp(node_dir, node, report);
}

}  // namespace boardtools
