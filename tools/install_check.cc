// Checking a door installation the way the kit and the doors will read it.
#include "tools/install_check.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "base/letter_case.h"
#include "boarddata/board_files.h"
#include "boarddata/file_io.h"
#include "boarddata/inspect.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"
#include "doorcommon/door_files.h"
#include "doorcommon/door_identity.h"
#include "doorcommon/dos_text.h"
#include "doorcommon/install_checks.h"
#include "doorcommon/work_directories.h"
#include "doorkit/config_lint.h"
#include "doorkit/door_config.h"
#include "doorkit/door_kit.h"
#include "doorkit/dos_text.h"
#include "doorkit/drop_file.h"
#include "doorkit/file_names.h"
#include "doorkit/utf8.h"
#include "tools/drop_file_path.h"
#include "tools/file_system_note.h"
#include "tools/installed_sample.h"
#include "tools/node_files_check.h"
#include "tools/path_text.h"
#include "tools/record_display.h"
#include "tools/user_access.h"
#include "tools/utf8_text.h"
#include "wrenfield/wrenfield.h"
#include "wrenmarsh/wrenmarsh.h"

namespace boardtools {
namespace {

using boarddata::BoardFileId;
using doorcommon::CheckKind;

// Each screen in both its forms.
constexpr std::string_view kScreens[] = {doorcommon::kMainScreen.ansi,     doorcommon::kMainScreen.plain,
                                         doorcommon::kBadUserScreen.ansi,  doorcommon::kBadUserScreen.plain,
                                         doorcommon::kBadLevelScreen.ansi, doorcommon::kBadLevelScreen.plain};

// Where the sample installation is, installed and in the source.
constexpr std::string_view kSampleDoor =
    "the sample installation, /usr/share/wrendoors/door (examples/door in the source)";

const doorcommon::DoorIdentity* const kDoors[] = {&wrenfield::kWrenfield, &wrenmarsh::kWrenmarsh};

class Findings {
 public:
  void Problem(std::string text) { list_.push_back({Severity::kProblem, std::move(text)}); }
  void Note(std::string text) { list_.push_back({Severity::kNote, std::move(text)}); }
  std::vector<Finding> Take() { return std::move(list_); }

 private:
  std::vector<Finding> list_;
};

std::string Reason(int error) { return boarddata::file_io::ErrorText(error); }

// --- The configuration ---------------------------------------------------

struct Configuration {
  std::string name;  // as found, for the messages
  std::string text;
  doorkit::DoorConfig parsed;
  bool utf16 = false;  // saved as UTF-16: no line of it can be read
};

// "opens with the mark FF FE" or "holds a NUL beside each byte": how the
// file was told to be UTF-16.
std::string Utf16Sign(std::string_view text) {
  if (text.starts_with("\xFF\xFE")) return "it opens with the bytes FF FE";
  if (text.starts_with("\xFE\xFF")) return "it opens with the bytes FE FF";
  return "it holds a NUL after or before each byte";
}

std::optional<Configuration> ReadConfiguration(const std::string& config_name, Findings& findings) {
  const std::optional<std::string> path =
      config_name.empty() ? doorkit::FirstConfigFile(".") : doorkit::FindFile(config_name);
  if (!path) {
    findings.Problem((config_name.empty() ? std::string("no *.cfg file is here") : config_name + " is not here") +
                     " (kit error 4 when a door starts): copy DOOR.CFG from the sample installation "
                     "(/usr/share/wrendoors/door, examples/door in the source) and edit it");
    return std::nullopt;
  }
  Configuration config;
  config.name = std::filesystem::path(*path).filename().string();
  if (const int error = doorkit::ReadWholeFile(*path, config.text)) {
    findings.Problem(config.name + " cannot be read: " + Reason(error) +
                     " (kit error 1 when a door starts): let the doors' user read it");
    return std::nullopt;
  }
  if (doorkit::LooksLikeUtf16(config.text)) {
    // Said once: every setting it holds would otherwise be named as missing.
    config.utf16 = true;
    findings.Problem(config.name + " is saved as UTF-16 (\"Unicode\"; " + Utf16Sign(config.text) +
                     "), so neither the kit nor the doors read a line of it and a door ends with kit error 16 at its "
                     "start: save it as "
                     "plain text (ANSI, ASCII or CP437), e.g. iconv -f UTF-16 -t CP437 " +
                     config.name + " >" + config.name + ".new && mv " + config.name + ".new " + config.name);
    return config;
  }
  config.parsed = doorkit::ParseDoorConfig(config.text);
  return config;
}

// Digits alone, blanks around them allowed: what MinutesOf reads in full.
bool IsWholeNumber(std::string_view value) {
  const size_t first = value.find_first_not_of(" \t");
  const size_t last = value.find_last_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::string_view digits = value.substr(first, last - first + 1);
  return digits.find_first_not_of("+0123456789") == std::string_view::npos &&
         digits.find('+', 1) == std::string_view::npos;
}

// A byte-order mark glues itself to the first line. The kit's keys must
// open their line, so one of them there is not read; the doors' own keys
// may stand anywhere in a line and are read past the mark.
void CheckByteOrderMark(const Configuration& config, Findings& findings) {
  if (!config.text.starts_with(kUtf8ByteOrderMark)) return;
  const std::vector<std::string> lines = doorkit::ConfigFileLines(config.text);
  const std::string first = lines.empty() ? "" : lines.front().substr(kUtf8ByteOrderMark.size());
  // The mark is invisible on a terminal; the quoted line shows it.
  const std::string shown = Quoted("<U+FEFF>" + first);
  const std::string mark = config.name + " starts with a UTF-8 byte-order mark (bytes EF BB BF, U+FEFF)";
  const std::string remedy = ": save the file without the mark (plain text, no BOM)";
  const std::string upper = base::UpperCaseCp437(first);
  for (std::string_view key : doorkit::KitKeyTexts()) {
    if (!upper.starts_with(key)) continue;
    findings.Problem(mark + ", so its first line " + shown + " does not start with its key " + std::string(key) +
                     " and the kit does not read it" + remedy);
    return;
  }
  if (first.find('=') == std::string::npos) {
    findings.Note(mark + " before its first line " + shown +
                  "; that line is a comment, so nothing is lost, but a kit setting moved there would be" + remedy);
    return;
  }
  findings.Note(mark + " before its first line " + shown +
                "; the doors find their keys anywhere in a line, so it is read, but a kit setting moved there would "
                "not be" +
                remedy);
}

// The kit keeps the last DOORFILE= line; a second one is most often an old
// line left in place.
void CheckDoorFileLines(const Configuration& config, Findings& findings) {
  const std::vector<std::string> lines = doorkit::ConfigFileLines(config.text);
  std::vector<size_t> numbers;
  for (size_t index = 0; index < lines.size(); ++index) {
    if (lines[index].starts_with("DOORFILE=")) numbers.push_back(index + 1);
  }
  if (numbers.size() < 2) return;
  std::string where;
  for (size_t k = 0; k < numbers.size(); ++k) {
    where += (k == 0 ? "" : k + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[k]);
  }
  findings.Problem(config.name + " gives DOORFILE= on lines " + where + "; the kit reads the last, line " +
                   std::to_string(numbers.back()) + " " + Quoted(lines[numbers.back() - 1]) +
                   ": keep only the DOORFILE= line of this node's drop file");
}

void CheckConfigurationLines(const Configuration& config, Findings& findings) {
  CheckByteOrderMark(config, findings);
  CheckDoorFileLines(config, findings);
  // A mark before the first line has its own finding above; the doors' keys
  // are read past it, so it does not make a near miss of one.
  std::string_view text = config.text;
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  for (const doorkit::ConfigWarning& warning : doorkit::FindConfigNearMisses(text, doorcommon::kDoorConfigKeys)) {
    findings.Problem(config.name + " " + doorkit::DescribeConfigWarning(warning));
  }
  const doorkit::KitSettings& kit = config.parsed.kit;
  const struct {
    std::string_view key;
    const std::optional<std::string>& value;
    std::string_view otherwise;
  } minutes[] = {
      {"MAXTIME", kit.max_time, "the caller's own time alone counts"},
      {"KBTIME", kit.kb_time, "the keyboard limit stays 300 seconds"},
  };
  for (const auto& setting : minutes) {
    if (!setting.value) continue;
    const std::string line = config.name + " " + std::string(setting.key) + "=" + Quoted(*setting.value);
    const std::string remedy = ": write whole minutes, 1 or more, e.g. " + std::string(setting.key) + "=30";
    const std::optional<long> read = doorkit::MinutesOf(setting.value);
    if (!read) {
      findings.Problem(line + " holds no number, so the kit ignores it and " + std::string(setting.otherwise) + remedy);
    } else if (*read < 1) {
      findings.Problem(line + " is read as " + std::to_string(*read) +
                       " minutes, so every board session ends with \"Time limit exceeded!\" (kit error 3) at its "
                       "first wait" +
                       remedy);
    } else if (!IsWholeNumber(*setting.value)) {
      findings.Problem(line + " is no whole number; the kit reads the number at its front, " + std::to_string(*read) +
                       " minutes" + remedy);
    }
  }
  for (const doorkit::UnknownTerminalValue& unknown : doorkit::FindUnknownTerminalValues(kit)) {
    const std::string& first = unknown.choices.front();
    const std::string& second = unknown.choices.back();
    findings.Problem(config.name + " " + unknown.key + "=" + Quoted(unknown.value) + " is neither " + first + " nor " +
                     second + ", so the kit uses " + unknown.used + " (" + unknown.meaning + "): write " + unknown.key +
                     "=" + first + " or " + unknown.key + "=" + second);
  }
}

// --- The doors' own installation checks ------------------------------------

// What a failed check means, and what to do about it ("" when the meaning
// says it).
struct FailedCheck {
  std::string problem;
  std::string remedy;
};

FailedCheck WhatToDo(const doorcommon::InstallCheck& check, const doorcommon::WorkDirectories& directories) {
  switch (check.kind) {
    case CheckKind::kFileExists: {
      const std::string name(check.subject);
      // A FIFO, a directory or a link to /dev/null there is told as what
      // it is, as the doors tell it.
      if (const std::optional<std::string> not_a_file = doorkit::NotAFile(doorkit::PathForName(name))) {
        return {*not_a_file, "put the file itself in its place (" + std::string(kSampleDoor) + " has one)"};
      }
      return {name + " is missing", "put it in the door's directory (" + std::string(kSampleDoor) + " has one)"};
    }
    case CheckKind::kMainNodeUsable:
    case CheckKind::kThisNodeUsable: {
      const bool main = check.kind == CheckKind::kMainNodeUsable;
      const std::string key(main ? doorcommon::kMainNodeKey : doorcommon::kThisNodeKey);
      const std::string& value = main ? directories.main_node : directories.this_node;
      const std::string what =
          main ? "the main node's directory, the one holding MWORK" : "this node's directory, the one holding NWORK";
      if (value.empty()) return {key + "= is not set", "add a line " + key + "= with " + what};
      if (value.back() == '/') {
        return {key + " " + Quoted(value) + " ends in \"/\" and names no directory with entries",
                "set it to " + what + ", without the \"/\" at the end"};
      }
      return {key + " " + Quoted(value) + " is no directory", "set it to " + what};
    }
  }
  return {};
}

// Each failing check once, with the number every door that runs it would
// end with: "exclude.sec is missing (wrnfd error 8, wrnms error 5)".
void CheckDoorInstallation(const doorcommon::WorkDirectories& directories, Findings& findings) {
  std::vector<FailedCheck> order;
  std::map<std::string, std::vector<std::string>> numbers;  // by problem
  for (const doorcommon::DoorIdentity* door : kDoors) {
    for (const doorcommon::InstallCheck& check : door->checks) {
      if (doorcommon::CheckPasses(check, directories)) continue;
      FailedCheck finding = WhatToDo(check, directories);
      if (!numbers.contains(finding.problem)) order.push_back(finding);
      numbers[finding.problem].push_back(std::string(door->command) + " error " + std::to_string(check.number));
    }
  }
  for (const FailedCheck& finding : order) {
    std::string doors;
    for (const std::string& number : numbers[finding.problem]) doors += (doors.empty() ? "" : ", ") + number;
    findings.Problem(finding.problem + " (" + doors + ")" + (finding.remedy.empty() ? "" : ": " + finding.remedy));
  }
  for (const doorcommon::DoorIdentity* door : kDoors) {
    const std::string help(door->help_file);
    if (!doorcommon::DoorFileExists(help)) {
      findings.Problem(help + " is missing (kit error 5 when " + std::string(door->command) +
                       " is started with ?): put it in the door's directory (" + std::string(kSampleDoor) +
                       " has one)");
    }
  }
}

// --- The work directories and the board files ------------------------------

bool IsNamed(const std::string& path, std::string_view name) {
  std::string last = std::filesystem::path(path).lexically_normal().filename().string();
  if (last.empty()) last = std::filesystem::path(path).lexically_normal().parent_path().filename().string();
  return base::UpperCaseCp437(last) == name;
}

std::string ParentOf(const std::string& path) {
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p.parent_path().string();
}

// The work subdirectory (MWORK or NWORK) below a directory that passed the
// doors' check; nullopt, with the finding, when it is not there.
std::optional<std::string> WorkSubdirectory(std::string_view key, const std::string& value, std::string_view sub,
                                            Findings& findings) {
  const std::optional<std::string> found = doorkit::FindPath(value + "/" + std::string(sub));
  if (found && doorkit::KindOf(*found) == doorkit::EntryKind::kDirectory) return found;
  if (IsNamed(value, sub)) {
    findings.Problem(std::string(key) + " " + Quoted(value) + " points at the " + std::string(sub) +
                     " directory itself, so the doors look in " + value + "/" + std::string(sub) + ": set " +
                     std::string(key) + "=" + ParentOf(value));
  } else {
    findings.Problem(std::string(key) + " " + Quoted(value) + " holds no " + std::string(sub) + " directory: set " +
                     std::string(key) + " to the directory that holds " + std::string(sub));
  }
  return std::nullopt;
}

int64_t RecordLengthOf(BoardFileId file) {
  switch (file) {
    case BoardFileId::kFArea: return boarddata::kFAreaRecordLength;
    case BoardFileId::kMConf: return boarddata::kMConfRecordLength;
    case BoardFileId::kUsers: return boarddata::kUsersRecordLength;
    case BoardFileId::kDoorsTmp: return boarddata::kDoorsTmpRecordLength;
    case BoardFileId::kNetwork:  // not checked: neither door opens it
    case BoardFileId::kUsersSpf:
    case BoardFileId::kUsersSpm: break;
  }
  return 0;  // the matrices' shape is checked on its own
}

// The doors write only the caller's user record and the hand-off record.
bool DoorsWrite(BoardFileId file) { return file == BoardFileId::kUsers || file == BoardFileId::kDoorsTmp; }

// Whether the file (below the current WorkDir) is there, can be opened as
// the doors open it, and is a whole number of records long.
bool CheckBoardFile(BoardFileId file, Findings& findings) {
  namespace io = boarddata::file_io;
  const std::string name(boarddata::BoardFileName(file));
  const std::string path = boarddata::BoardFilePath(file);
  if (!boarddata::BoardFileExists(file)) {
    findings.Problem(path + " is missing" +
                     (file == BoardFileId::kDoorsTmp
                          ? " (wrnfd error 14; wrnms ends and applies nothing): the board writes it for each "
                            "session; check that THISNODE is this node's directory"
                          : ": the doors would create it empty; check that MAINNODE is the main node's directory"));
    return false;
  }
  const io::Opened opened = io::OpenShared(path, false);
  if (opened.fd < 0) {
    findings.Problem(path + " cannot be opened: " + Reason(opened.error) +
                     " (exit code 20): let the doors' user read and write it");
    return false;
  }
  const io::Transfer length = io::Length(opened.fd);
  io::Close(opened.fd);
  if (opened.access == io::Access::kWriteOnly) {
    findings.Problem(path + " cannot be read (exit code 20): let the doors' user read it");
    return false;
  }
  if (opened.access == io::Access::kReadOnly && DoorsWrite(file)) {
    findings.Problem(path +
                     " is not writable (exit code 20 when a door stores a change): let the doors' user "
                     "write it");
  }
  const int64_t record = RecordLengthOf(file);
  if (record > 0 && length.bytes % record != 0) {
    findings.Problem(path + " is " + std::to_string(length.bytes) + " bytes, not a whole number of " +
                     std::to_string(record) + "-byte records: it is cut short or no " + name +
                     " of this board; put back a good copy");
    return false;
  }
  if (record > 0 && length.bytes == 0 && (file == BoardFileId::kUsers || file == BoardFileId::kDoorsTmp)) {
    findings.Problem(path + " is empty, so no caller can be found (wrnfd and wrnms error 15)");
    return false;
  }
  return true;
}

// An access matrix fits when it has one row per user and a row holds an
// entry for every area or conference; a narrower row reads the high ones as
// no access.
void CheckMatrixShape(BoardFileId file, Findings& findings) {
  const bool spf = file == BoardFileId::kUsersSpf;
  const boarddata::MatrixShape shape = MatrixShapeOf(file);
  const std::string path = boarddata::BoardFilePath(file);
  const std::string columns = spf ? "file areas (FAREA.DAT)" : "conferences (MCONF.DAT)";
  const std::string needed = std::to_string(shape.columns * shape.entry_size);
  if (shape.users == 0) {
    if (shape.length != 0)
      findings.Problem(path + " holds " + std::to_string(shape.length) +
                       " bytes, but USERS.DAT no user: it belongs to another board");
    return;
  }
  if (shape.length != shape.users * shape.row_width || shape.row_width < shape.columns * shape.entry_size) {
    findings.Problem(path + " is " + std::to_string(shape.length) + " bytes, which does not fit " +
                     std::to_string(shape.users) + " users (USERS.DAT) with rows of " + needed + " bytes for " +
                     std::to_string(shape.columns) + " " + columns +
                     ": callers lose their private access; let the board rebuild it");
  }
}

// Names the file system of a work directory, and what a shared one needs;
// `files` are the board files there whose lengths matter to it.
void CheckFileSystem(const std::string& label, const std::string& path, std::span<const BoardFileId> files,
                     Findings& findings) {
  fileseam::FileSystemType type;
  std::string mount_type, why;
  if (!FileSystemOfDirectory(path, type, mount_type, why)) {
    findings.Note("cannot tell what file system " + label + " (" + path + ") is on: " + why);
    return;
  }
  std::vector<SizedFile> sized;
  for (BoardFileId file : files) {
    const std::string file_path = boarddata::BoardFilePath(file);
    if (!boarddata::file_io::Exists(file_path)) continue;
    sized.push_back({std::string(boarddata::BoardFileName(file)), boarddata::file_io::LengthOfPath(file_path).bytes});
  }
  findings.Note(FileSystemNote(label, path, type, mount_type, sized));
}

void CheckBoard(const doorcommon::WorkDirectories& directories, Findings& findings) {
  std::optional<std::string> mwork, nwork;
  if (doorcommon::DirectoryCheckPasses(directories.main_node) &&
      (mwork = WorkSubdirectory(doorcommon::kMainNodeKey, directories.main_node, "MWORK", findings))) {
    boarddata::WorkDir = directories.main_node;
    // The files that change as callers come and go, on any node's machine.
    constexpr BoardFileId kShared[] = {BoardFileId::kUsers, BoardFileId::kUsersSpf, BoardFileId::kUsersSpm};
    CheckFileSystem("MWORK", *mwork, kShared, findings);
    bool matrices_computable = true;
    // NETWORK.DAT is the board's; neither door opens it.
    for (BoardFileId file : {BoardFileId::kFArea, BoardFileId::kMConf, BoardFileId::kUsers}) {
      if (!CheckBoardFile(file, findings)) matrices_computable = false;
    }
    for (BoardFileId file : {BoardFileId::kUsersSpf, BoardFileId::kUsersSpm}) {
      if (CheckBoardFile(file, findings) && matrices_computable) CheckMatrixShape(file, findings);
    }
  }
  if (doorcommon::DirectoryCheckPasses(directories.this_node) &&
      (nwork = WorkSubdirectory(doorcommon::kThisNodeKey, directories.this_node, "NWORK", findings))) {
    boarddata::WorkDir = directories.this_node;
    CheckFileSystem("NWORK", *nwork, {}, findings);
    CheckBoardFile(BoardFileId::kDoorsTmp, findings);
  }
}

// --- The drop file ---------------------------------------------------------

// The names of the formats the doors take a caller from.
std::string ReadableFormats() {
  std::string names;
  for (std::string_view name : {"DOOR.SYS", "DOOR32.SYS", "DORINFOx.DEF", "CHAIN.TXT", "CALLINFO.BBS", "PCBOARD.SYS",
                                "USERS.SYS", "SFDOORS.DAT", "TRIBBS.SYS"}) {
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

// "; the drop files in DIR now: DOOR32.SYS" for the readable drop files in
// the directory, "" when there are none.
std::string DropFilesThere(const std::string& directory) {
  const std::string where = directory.empty() ? "." : directory;
  std::string names;
  for (const std::string& name : doorkit::DirectoryEntries(where)) {
    const std::optional<doorkit::DropFormat> format = doorkit::DropFormatForName(name);
    if (format && doorkit::HasKnownLayout(*format)) names += (names.empty() ? "" : ", ") + name;
  }
  return names.empty() ? "" : "; the drop files in " + where + " now: " + names;
}

void CheckDropFile(const doorkit::KitSettings& kit, Findings& findings) {
  if (!kit.door_file) {
    findings.Note(
        "no DOORFILE= line: a board session would run exactly as a local one, asking for a name, with 999 "
        "minutes for both limits (MAXTIME= and KBTIME= apply only to a caller from a drop file or on the "
        "DIRECT port); before hooking the doors to a board, add DOORFILE= and the path of the node's drop file");
    return;
  }
  if (base::UpperCaseCp437(*kit.door_file) == "DIRECT") {
    findings.Note(std::string("DOORFILE=DIRECT: no drop file; ") +
                  (kit.comport ? "the caller is on the COMPORT= port when it has carrier, else the session is local,"
                               : "without COMPORT= every session is local,") +
                  " and the caller is asked for a name; a local session has 999 minutes for both limits, "
                  "whatever MAXTIME= and KBTIME= say");
    return;
  }
  if (const size_t end = kit.door_file->find_last_not_of(" \t");
      end != std::string::npos && end + 1 < kit.door_file->size()) {
    findings.Problem("DOORFILE= " + Quoted(*kit.door_file) +
                     " ends in blanks, which are part of the name, so the drop file is never found (kit error 2 "
                     "at every logon): remove the blanks after " +
                     kit.door_file->substr(0, end + 1));
  }
  std::vector<std::string> unset;
  const std::optional<std::string> expanded = DropFilePathOf(kit, &unset);
  const std::string path = expanded.value_or("");
  for (const std::string& name : unset) {
    findings.Note("DOORFILE= uses %" + name + "%, which is not set here; it is checked as " + Quoted(path) +
                  ", and the board must set " + name + " when it starts the doors");
  }
  if (!expanded) {
    findings.Problem("DOORFILE= is empty (kit error 2 when a door starts): write the path of the node's drop file");
    return;
  }
  const std::string directory = std::filesystem::path(path).parent_path().string();
  const std::optional<std::string> found_directory = doorkit::FindPath(directory.empty() ? "." : directory);
  if (found_directory && doorkit::KindOf(*found_directory) != doorkit::EntryKind::kDirectory) {
    findings.Problem("DOORFILE " + Quoted(path) + ": its directory " + directory +
                     " is no directory (kit error 2 when a door starts): write the directory the board writes "
                     "the node's drop file into");
    return;
  }
  if (!found_directory) {
    // Some boards make the node's drop-file directory at its first door run
    // (ENiGMA makes <board>/drop/node<N>/). Which board this is cannot be
    // told from here, so a missing directory whose parent is there is taken
    // as one such board would make; with the parent missing too, the path
    // is wrong.
    const std::string parent = std::filesystem::path(directory).parent_path().string();
    const std::optional<std::string> found_parent = doorkit::FindPath(parent.empty() ? "." : parent);
    if (!found_parent || doorkit::KindOf(*found_parent) != doorkit::EntryKind::kDirectory) {
      findings.Problem("DOORFILE " + Quoted(path) + ": its directory " + directory + " does not exist, nor " +
                       (parent.empty() ? "." : parent) +
                       " above it (kit error 2 when a door starts): write the directory the board writes the "
                       "node's drop file into; for a board that makes it at the node's first door run, run a door "
                       "on the node first, or make it with mkdir -p, and check again");
      return;
    }
    findings.Note("DOORFILE " + Quoted(path) + ": its directory " + directory +
                  " does not exist yet; that is right only when the board makes it at the node's first door run, "
                  "as ENiGMA does with its drop/node<N>/ directories: check that this is the directory the board "
                  "writes the node's drop file into, and run check again after a door has run on the node");
  }
  const std::optional<doorkit::DropFormat> format = doorkit::DropFormatForName(path);
  const bool there = doorkit::FindFile(path).has_value();
  const std::string presence = there ? "; it is there now"
                                     : "; it is not there now, which is right between sessions (a door "
                                       "started without it ends with kit error 2)";
  const std::string readable = "name a drop file of one of the formats the doors read (" + ReadableFormats() + ")";
  if (!format) {
    findings.Problem("DOORFILE " + Quoted(path) +
                     " is no drop-file format's name, so the doors take no caller from it: board mode asks for "
                     "a name on the board's line, as with DIRECT: " +
                     readable + DropFilesThere(directory));
  } else if (!doorkit::HasKnownLayout(*format)) {
    findings.Problem("DOORFILE " + Quoted(path) + " names a " + std::string(doorkit::DropFormatName(*format)) +
                     ", whose layout is not known, so it is read like DIRECT and board mode asks for a name: " +
                     readable + DropFilesThere(directory));
  } else if (there) {
    findings.Note("DOORFILE " + Quoted(path) + " names a " + std::string(doorkit::DropFormatName(*format)) +
                  " drop file" + presence);
  } else {
    findings.Note("DOORFILE " + Quoted(path) + " names a " + std::string(doorkit::DropFormatName(*format)) +
                  " drop file" + presence + DropFilesThere(directory));
  }
}

// --- Lists and screens -----------------------------------------------------

void CheckExclusionLists(Findings& findings) {
  for (std::string_view list : doorcommon::kExclusionListFiles) {
    const std::optional<std::string> path = doorkit::FindFile(std::string(list));
    if (!path) continue;  // a door check names it
    std::string text;
    if (const int error = doorkit::ReadWholeFile(*path, text)) {
      findings.Problem(std::string(list) + " cannot be read: " + Reason(error) +
                       " (exit code 20): let the doors' user read it");
      continue;
    }
    if (doorkit::LooksLikeUtf16(text)) {
      findings.Problem(std::string(list) +
                       " is saved as UTF-16 (\"Unicode\"), so none of its lines matches a "
                       "caller (exit code 20): save it as plain text (ASCII or code page 437)");
      continue;
    }
    text.resize(doorkit::UpToControlZ(text).size());
    const bool levels = list == doorcommon::kExcludedLevelsFile;
    if (text.starts_with(kUtf8ByteOrderMark)) {
      findings.Problem(std::string(list) + " starts with a UTF-8 byte-order mark (bytes EF BB BF), which the doors " +
                       "read as part of its first line" +
                       (levels ? ", so that line's level is not read: it bans level 0 instead"
                               : ", so the first name never matches") +
                       ": save the list without the mark (plain text, no BOM)");
    } else if (IsUtf8BeyondAscii(text)) {
      findings.Note(std::string(list) +
                    " is UTF-8 text, but the doors read it as CP437 bytes, as the board stores names, so a letter "
                    "beyond ASCII (such as an accented one) matches no name in USERS.DAT: save it in CP437");
    }
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      if (at == 0 || text[at - 1] != '\r') {
        // The doors read a lone LF as a line end, so this is only worth knowing.
        findings.Note(std::string(list) +
                      " has lines that end in LF alone (as a Linux editor saves them); the doors read "
                      "them as lines, as they read CR LF ones");
        break;
      }
    }
  }
}

// "bytes E2 95 94 for U+2554": the first character beyond ASCII of a UTF-8
// text, as its bytes and its code point.
std::string FirstBeyondAscii(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  if (at == text.size()) return "bytes ";
  // A byte that leads no character is shown alone.
  const size_t length = std::max<size_t>(doorkit::Utf8LengthFromLead(static_cast<unsigned char>(text[at])), 1);
  const std::string_view character = text.substr(at, length);
  std::string bytes;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t k = 0; k < character.size(); ++k) {
    const unsigned char byte = static_cast<unsigned char>(character[k]);
    bytes += std::string(k == 0 ? "" : " ") + kHex[byte >> 4] + kHex[byte & 15];
  }
  const std::optional<char32_t> point = doorkit::DecodeUtf8Character(character);
  return "bytes " + bytes + (point ? " for " + CodePointName(*point) : "");
}

void CheckScreens(Findings& findings) {
  for (std::string_view screen : kScreens) {
    const std::optional<std::string> path = doorkit::FindFile(std::string(screen));
    if (!path) continue;  // a door check names it
    std::string bytes;
    if (const int error = doorkit::ReadWholeFile(*path, bytes)) {
      findings.Problem(std::string(screen) + " cannot be read: " + Reason(error) +
                       " (kit error 1 when it is shown): let the doors' user read it");
      continue;
    }
    const std::string_view shown = doorkit::UpToControlZ(bytes);
    if (shown.find_first_not_of(" \t\r\n") == std::string::npos) {
      findings.Problem(std::string(screen) +
                       " is empty, so the caller would see a blank screen: put the "
                       "screen's text in it");
    } else if (IsUtf8BeyondAscii(shown)) {
      findings.Note(std::string(screen) + " is saved as UTF-8 (" + FirstBeyondAscii(shown) +
                    "), but a screen is CP437 and the doors send its bytes as they are, so callers see two or three "
                    "odd characters for each of those: save it as CP437 (in the drawing program, or iconv -f UTF-8 "
                    "-t CP437); CHARSET=UTF-8 does not help, as the doors turn CP437 into UTF-8 for such a caller, "
                    "not back");
    } else if (screen.ends_with(".asc") && shown.find('\x1b') != std::string::npos) {
      findings.Note(std::string(screen) +
                    " holds escape sequences; plain callers get it without them, which "
                    "may not look as meant: keep .asc screens plain text");
    }
  }
}

// --- The board's user ------------------------------------------------------

// The path from the root, a relative one taken from the current directory
// and otherwise as written; unlike AbsoluteNormal it keeps a "/" or "/."
// at the end, which RefusedAccess reads as a directory to enter and names
// as such.
std::string Absolute(const std::string& path) {
  if (path.starts_with('/')) return path;
  std::string here;
  doorkit::CurrentDirectory(here);
  return path == "." ? here : here + "/" + path;
}

// The board writes the node's drop file before each session and the doors
// read it: its user must be able to, or the kit waits for it and ends with
// "File sharing timeout error". Between sessions it is not there, so the
// directory is looked at instead.
template <typename Refused>
void CheckDropFileAccess(const Account& user, const doorkit::KitSettings& kit, Refused& refused_access,
                         Findings& findings) {
  const std::optional<std::string> drop_file = DropFilePathOf(kit);
  if (!drop_file) return;  // named with the drop file's findings
  const std::string& path = *drop_file;
  if (const std::optional<std::string> found = doorkit::FindFile(path)) {
    if (const std::string refused = refused_access(*found, kMayRead); !refused.empty()) {
      findings.Problem(refused +
                       ", so the doors wait for the drop file and end with \"File sharing timeout error\" "
                       "at every logon: let " +
                       user.name + " read it (have the board write it as " + user.name +
                       ", or with a mode others may read)");
    }
    return;
  }
  const std::string directory = std::filesystem::path(path).parent_path().string();
  const std::optional<std::string> found = doorkit::FindPath(directory.empty() ? "." : directory);
  if (!found || doorkit::KindOf(*found) != doorkit::EntryKind::kDirectory) return;  // named with the drop file's
  if (const std::string refused = refused_access(*found, kMaySearch | kMayRead); !refused.empty()) {
    findings.Problem(refused + ", so the doors cannot reach the drop file " + Quoted(path) +
                     " the board writes there, and every logon fails: give " + user.name +
                     " read and enter access to it");
  }
}

// What the board's user must be able to do for the doors to work: write
// the door directory (the error files are made there) and the error files,
// read the door's own files, write USERS.DAT and DOORS.TMP and read the
// other board files.
void CheckUserAccess(const Account& user, const std::string& config_path, const doorkit::KitSettings* kit,
                     const doorcommon::WorkDirectories& directories, Findings& findings) {
  fileseam::FileSystem& files = boarddata::file_io::Files();
  // A directory on the way that the user may not enter is named once, not
  // for every file below it.
  std::set<std::string> named;
  auto refused_access = [&](const std::string& path, unsigned wanted) {
    const std::string refused = RefusedAccess(files, Absolute(path), user, wanted);
    return named.insert(refused).second ? refused : std::string();
  };
  if (const std::string refused = refused_access(".", kMayWrite | kMaySearch); !refused.empty()) {
    findings.Problem(refused + ", so the doors cannot make wrnfd.err and wrnms.err there and every message " +
                     "is lost: give " + user.name + " write access to the door's directory");
  }
  std::vector<std::string> readable;
  if (!config_path.empty()) readable.push_back(config_path);
  for (std::string_view list : doorcommon::kExclusionListFiles) readable.emplace_back(list);
  for (std::string_view screen : kScreens) readable.emplace_back(screen);
  for (const doorcommon::DoorIdentity* door : kDoors) {
    readable.emplace_back(door->help_file);
    if (const std::optional<std::string> error_file = doorkit::FindFile(std::string(door->error_file))) {
      if (const std::string refused = refused_access(*error_file, kMayWrite); !refused.empty()) {
        findings.Problem(refused + ", so " + std::string(door->command) + "'s messages are lost: give " + user.name +
                         " write access to it");
      }
    }
  }
  for (const std::string& name : readable) {
    const std::optional<std::string> path = doorkit::FindFile(name);
    if (!path) continue;  // a door check names it
    if (const std::string refused = refused_access(*path, kMayRead); !refused.empty()) {
      findings.Problem(refused + ": let " + user.name + " read it");
    }
  }
  if (kit) CheckDropFileAccess(user, *kit, refused_access, findings);
  const struct {
    const std::string& node;
    std::string_view sub;
    std::vector<BoardFileId> board_files;
  } below[] = {
      {directories.main_node,
       "MWORK",
       {BoardFileId::kFArea, BoardFileId::kMConf, BoardFileId::kUsers, BoardFileId::kUsersSpf, BoardFileId::kUsersSpm}},
      {directories.this_node, "NWORK", {BoardFileId::kDoorsTmp}},
  };
  for (const auto& node : below) {
    if (node.node.empty()) continue;
    for (BoardFileId file : node.board_files) {
      const std::optional<std::string> path = doorkit::FindPath(node.node + "/" + std::string(node.sub) + "/" +
                                                                std::string(boarddata::BoardFileName(file)));
      if (!path) continue;  // the board check names it
      const unsigned wanted = DoorsWrite(file) ? kMayRead | kMayWrite : kMayRead;
      if (const std::string refused = refused_access(*path, wanted); !refused.empty()) {
        findings.Problem(refused + " (exit code 20): give " + user.name +
                         (DoorsWrite(file) ? " read and write access to it" : " read access to it"));
      }
    }
  }
}

// Changes into a directory for the check and back again afterwards.
class InDirectory {
 public:
  explicit InDirectory(const std::string& directory) {
    if (int error = doorkit::CurrentDirectory(back_); error != 0) {
      error_ = error;
      return;
    }
    error_ = doorkit::ChangeDirectory(directory);
  }
  ~InDirectory() {
    if (error_ == 0) doorkit::ChangeDirectory(back_);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

  // 0, or the errno of the failed change.
  int error() const { return error_; }

 private:
  std::string back_;
  int error_ = 0;
};

// The *.cfg files of the current directory, in byte order, as the local
// modes look for the first of them.
std::vector<std::string> ConfigFilesHere() {
  std::vector<std::string> names;
  for (const std::string& name : doorkit::DirectoryEntries(".")) {
    if (name.size() > 4 && base::UpperCaseCp437(name.substr(name.size() - 4)) == ".CFG" &&
        doorkit::KindOf(name) == doorkit::EntryKind::kFile) {
      names.push_back(name);
    }
  }
  return names;
}

// The findings for the installation in the current directory, with the
// comparison of its help files with the installed sample's made beforehand:
// it is the same for every configuration file of a directory.
std::vector<Finding> CheckInstallationWith(const std::string& config_name, const Account* user,
                                           const std::vector<Finding>& help_files) {
  Findings findings;
  const std::optional<Configuration> config = ReadConfiguration(config_name, findings);
  doorcommon::WorkDirectories directories;
  if (config && config->utf16) {
    // Only the files that do not hang on the configuration.
    CheckExclusionLists(findings);
    CheckScreens(findings);
    return findings.Take();
  }
  if (config) {
    CheckConfigurationLines(*config, findings);
    const std::vector<std::string>& lines = config->parsed.stored_lines;
    directories.main_node = doorcommon::TrimCrLf(doorkit::LookUpConfigVar(lines, doorcommon::kMainNodeKey));
    directories.this_node = doorcommon::TrimCrLf(doorkit::LookUpConfigVar(lines, doorcommon::kThisNodeKey));
  }
  CheckDoorInstallation(directories, findings);
  for (const Finding& finding : help_files) findings.Note(finding.text);
  CheckExclusionLists(findings);
  CheckScreens(findings);
  CheckBoard(directories, findings);
  if (config) CheckDropFile(config->parsed.kit, findings);
  if (user)
    CheckUserAccess(*user, config ? config->name : "", config ? &config->parsed.kit : nullptr, directories, findings);
  return findings.Take();
}

}  // namespace

std::vector<Finding> CheckInstallation(const std::string& config_name, const Account* user) {
  return CheckInstallationWith(config_name, user, CheckHelpFilesAgainstSample());
}

int RunInstallCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> words;
  std::optional<Account> user;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--user") {
      words.push_back(args[i]);
      continue;
    }
    if (i + 1 == args.size()) {
      err << "wrnboard: check --user needs the name of the user the board runs the doors as\n";
      return 2;
    }
    const std::string& name = args[++i];
    std::string why;
    user = ReadAccount(name, why);
    if (!user) {
      err << "wrnboard: check --user " << name << ": " << why << "\n";
      return 2;
    }
  }
  if (words.size() > 2) {
    err << "wrnboard: check takes at most <door-dir> and <config-file>, and --user <name>\n";
    return 2;
  }
  const std::string directory = !words.empty() ? words[0] : ".";
  const std::string config_name = words.size() > 1 ? words[1] : "";
  // One section for each configuration file to check: the one named, or
  // every *.cfg here when there are several (one a node).
  std::vector<std::pair<std::string, std::vector<Finding>>> sections;
  std::vector<Finding> together;  // the node files held against each other
  std::string where;
  {
    InDirectory in(directory);
    if (in.error() == 0) doorkit::CurrentDirectory(where);
    if (in.error() != 0) {
      err << "wrnboard: cannot check " << directory << ": " << std::strerror(in.error()) << "\n";
      return 2;
    }
    const std::vector<std::string> configs = ConfigFilesHere();
    // The help files are the directory's, not a configuration's: compared
    // with the sample once, told in each section.
    const std::vector<Finding> help_files = CheckHelpFilesAgainstSample();
    if (config_name.empty() && configs.size() > 1) {
      for (const std::string& name : configs)
        sections.emplace_back(name, CheckInstallationWith(name, user ? &*user : nullptr, help_files));
      together = CheckNodeFilesTogether(configs);
    } else {
      sections.emplace_back("", CheckInstallationWith(config_name, user ? &*user : nullptr, help_files));
    }
  }
  out << "Checking the door installation in " << where
      << (user ? " for the board's user " + user->name + " (uid " + std::to_string(user->uid) + ")"
               : std::string(" as the user running the check; --user NAME checks access for the board's user"))
      << "\n";
  size_t problems = 0;
  for (const auto& [name, findings] : sections) {
    if (!name.empty()) {
      out << "With " << name << " (one of " << sections.size()
          << " configuration files here; the local modes take the first):\n";
    }
    for (const Finding& finding : findings) {
      const bool problem = finding.severity == Severity::kProblem;
      problems += problem ? 1 : 0;
      out << (name.empty() ? "" : "  ") << (problem ? "problem: " : "note: ") << finding.text << "\n";
    }
  }
  if (sections.size() > 1) {
    out << "The " << sections.size() << " configuration files held against each other"
        << (together.empty() ? ": none shares a THISNODE or a drop file with another.\n" : ":\n");
  }
  for (const Finding& finding : together) {
    const bool problem = finding.severity == Severity::kProblem;
    problems += problem ? 1 : 0;
    out << "  " << (problem ? "problem: " : "note: ") << finding.text << "\n";
  }
  if (problems == 0) {
    out << "All is well: nothing here would make a door fail.\n";
    return kCheckPassedExitCode;
  }
  out << problems << (problems == 1 ? " problem" : " problems")
      << ": a door would fail here, or not do what its configuration says; mend the lines above.\n";
  return kCheckFailedExitCode;
}

}  // namespace boardtools
