// The sysop tool's commands.
#include "tools/board_tool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/file_io.h"
#include "boarddata/inspect.h"
#include "boarddata/lock_wait.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"
#include "tools/install_check.h"
#include "tools/record_display.h"
#include "tools/sample_board.h"
#include "tools/sample_node_files.h"
#include "tools/utf8_text.h"

namespace boardtools {
namespace {

using boarddata::BoardFileId;

// Null until RunBoardTool points it at its error stream. PrintNotice takes only the notice text,
// so the stream has to reach it through this variable, and it dereferences it unchecked: set it
// before installing PrintNotice as the sink.
std::ostream* notice_stream = nullptr;
void PrintNotice(std::string_view notice) { *notice_stream << "wrnboard: " << notice << "\n"; }

constexpr const char* kUsage =
    "usage: wrnboard sample [--force] [--door <door-dir>] <main-dir> <node-dir>...\n"
    "       wrnboard show <dir> <file> [record [column]]\n"
    "       wrnboard set <dir> <file> [record [column]] <field> <value>\n"
    "files: FAREA.DAT MCONF.DAT NETWORK.DAT USERS.DAT USERS.SPF USERS.SPM (below <dir>/MWORK),\n"
    "       DOORS.TMP (below <dir>/NWORK)\n";

// Thrown for input the command line got wrong. As a std::invalid_argument it lands in the one
// catch in RunBoardTool, which prints the message and returns kUsageExitCode, so helpers can throw
// from any depth without passing an exit code back.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Accepts the text only when all of it is one decimal int32. "12x" parses as 12 but stops before
// the end, so it is refused; so are "", "+5" (from_chars takes no plus sign) and "3000000000",
// which is out of range.
int32_t Number(const std::string& text) {
  int32_t value;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw UsageError("not a number: " + text);
  }
  return value;
}

bool IsMatrix(BoardFileId file) { return file == BoardFileId::kUsersSpf || file == BoardFileId::kUsersSpm; }

// The numbers a file takes: none for DOORS.TMP, user and column for a
// matrix, a record number otherwise.
size_t NumbersOf(BoardFileId file) {
  if (file == BoardFileId::kDoorsTmp) return 0;
  return IsMatrix(file) ? 2 : 1;
}

BoardFileId FileArgument(const std::string& command, const std::string& dir, const std::string& name) {
  std::optional<BoardFileId> file = boarddata::BoardFileNamed(name);
  if (!file) throw UsageError("not a board file: " + name);
  // The library calls take no directory; they find the board through this global. It must be set
  // before the existence check and the path lookup below, and it stays set for the reads and
  // writes that follow.
  boarddata::WorkDir = dir;
  if (!boarddata::BoardFileExists(*file)) {
    const std::string path = boarddata::BoardFilePath(*file);
    // A place that cannot be looked at (a network volume whose servers are
    // gone: ENOTCONN) is told as that, not as a file that is not there.
    fileseam::FileStatus status;
    // Stat returns a negated errno, so the sign is turned to compare it with the E constants and
    // to get its text.
    const int error = -boarddata::file_io::Files().Stat(path, status);
    // ENOENT and ENOTDIR both mean that nothing has this path, the second when, say, MWORK is
    // itself a plain file. Those fall through to the usage error.
    if (error != 0 && error != ENOENT && error != ENOTDIR) {
      throw boarddata::BoardFileError(command, "look at", path, fileseam::ErrorText(error));
    }
    throw UsageError("no " + std::string(boarddata::BoardFileName(*file)) + " at " + path);
  }
  return *file;
}

// Options may stand anywhere among the directories; what remains is taken in order, the main
// directory first and then the nodes. All refusals come before the first file is made.
int Sample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> dirs;
  bool force = false;
  std::optional<std::string> door_dir;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--force") {
      force = true;
    } else if (args[i] == "--door") {
      if (i + 1 == args.size()) throw UsageError("sample --door needs the door's directory");
      door_dir = args[++i];
    } else {
      dirs.push_back(args[i]);
    }
  }
  if (dirs.size() < 2) throw UsageError("sample needs <main-dir> and at least one <node-dir>");
  const std::string& main_dir = dirs[0];
  const std::vector<std::string> nodes(dirs.begin() + 1, dirs.end());
  // Without --force nothing there is replaced: a board that is there gets
  // the nodes it lacks; a node of no board here is someone else's.
  const bool main_there = !force && MainBoardExists(main_dir);
  // With --force every entry is false, as is main_there, so nothing counts as present and
  // everything is made anew. Without it, a present main board with nodes {there, lacking} gives
  // {true, false}: the first is kept and only the second is made. An absent main board with a node
  // that is there is refused.
  std::vector<bool> node_there;
  for (const std::string& node : nodes) node_there.push_back(!force && NodeExists(node));
  const bool adds_a_node = std::find(node_there.begin(), node_there.end(), false) != node_there.end();
  const bool foreign_node = !main_there && std::find(node_there.begin(), node_there.end(), true) != node_there.end();
  // With --door a board that is there whole still gets its node files.
  if (foreign_node || (main_there && !adds_a_node && !door_dir)) {
    err << "wrnboard: a board is already there; name a node to add, or give --force to replace it\n";
    return kRefusedExitCode;
  }
  // The sample's own files are made empty on purpose: no notice of it.
  boarddata::SetNoticeSink(nullptr);
  if (main_there) {
    out << "Kept the board in " << main_dir << "/MWORK as it is\n";
  } else {
    MakeSampleMain(main_dir, out);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A node's number is its place on the command line, not something read from its directory. To
    // add a second node to a board, name the first one too: the new directory then has i = 1 and
    // becomes node 2, while given alone it would be made as node 1.
    const int node = static_cast<int>(i) + 1;
    if (node_there[i]) {
      out << "Kept node " << node << "'s hand-off file " << nodes[i] << "/NWORK/DOORS.TMP as it is\n";
    } else {
      MakeSampleNode(nodes[i], node, out);
    }
  }
  // Notices are silenced only while the board files are made; the node files below are written
  // with them on again.
  boarddata::SetNoticeSink(PrintNotice);
  // A failure here returns 1 with the board files already in place; they are not rolled back.
  if (door_dir && !MakeSampleNodeFiles(*door_dir, main_dir, nodes, force, out, err)) return 1;
  return 0;
}

int Show(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 3) throw UsageError("show needs <dir> and <file>");
  const BoardFileId file = FileArgument(args[0], args[1], args[2]);
  // args[0] is the command, so the fixed part is three long: DOORS.TMP allows 3 arguments in all,
  // USERS.DAT 4 and a matrix 5. Numbers left out stay nullopt and are passed on that way.
  if (args.size() > 3 + NumbersOf(file)) throw UsageError("too many arguments");
  std::optional<int32_t> first, second;
  if (args.size() > 3) first = Number(args[3]);
  if (args.size() > 4) second = Number(args[4]);
  if (file == BoardFileId::kDoorsTmp) {
    ShowDoorsTmp(out);
  } else if (IsMatrix(file)) {
    ShowMatrix(file, first, second, out);
  } else {
    ShowRecords(file, first, out);
  }
  return 0;
}

// Reads the record or entry, sets the field in the buffer and writes it back,
// with the same calls a door makes for a read-modify-write.
struct Access {
  // The calls work on the library's own buffer for the file, so a read must come first and be
  // ended by exactly one of write or close. Record files ignore `b`; DOORS.TMP ignores both
  // numbers.
  void (*read)(int32_t a, int32_t b);
  bool (*write)(int32_t a, int32_t b);  // and close; false when the library refused it
  void (*close)();
};

// Only the two matrix files can report a refused write; the others return true whenever their call
// returns. The casts narrow the numbers, so CheckNumbers must have passed them first.
Access AccessOf(BoardFileId file) {
  switch (file) {
    case BoardFileId::kFArea:
      return {[](int32_t n, int32_t) { boarddata::FAreaOpenRead(static_cast<int16_t>(n)); },
              [](int32_t n, int32_t) {
                boarddata::FAreaWriteClose(static_cast<int16_t>(n));
                return true;
              },
              boarddata::FAreaClose};
    case BoardFileId::kMConf:
      return {[](int32_t n, int32_t) { boarddata::MConfOpenRead(static_cast<int16_t>(n)); },
              [](int32_t n, int32_t) {
                boarddata::MConfWriteClose(static_cast<int16_t>(n));
                return true;
              },
              boarddata::MConfClose};
    case BoardFileId::kNetwork:
      return {[](int32_t n, int32_t) { boarddata::NetworkOpenRead(static_cast<int16_t>(n)); },
              [](int32_t n, int32_t) {
                boarddata::NetworkWriteClose(static_cast<int16_t>(n));
                return true;
              },
              boarddata::NetworkClose};
    case BoardFileId::kUsers:
      return {[](int32_t n, int32_t) { boarddata::UsersOpenRead(static_cast<uint16_t>(n)); },
              [](int32_t n, int32_t) {
                boarddata::UsersWriteClose(static_cast<uint16_t>(n));
                return true;
              },
              boarddata::UsersClose};
    case BoardFileId::kUsersSpf:
      return {
          [](int32_t u, int32_t a) { boarddata::UsersSpfOpenRead(static_cast<uint16_t>(u), static_cast<int16_t>(a)); },
          [](int32_t u, int32_t a) {
            // The result is kept until after the close, so the file is closed on a refusal too and
            // the caller must not close it again.
            const bool written = boarddata::UsersSpfWrite(static_cast<uint16_t>(u), static_cast<int16_t>(a)) == 1;
            boarddata::UsersSpfClose();
            return written;
          },
          boarddata::UsersSpfClose};
    case BoardFileId::kUsersSpm:
      return {
          [](int32_t u, int32_t c) { boarddata::UsersSpmOpenRead(static_cast<uint16_t>(u), static_cast<int16_t>(c)); },
          [](int32_t u, int32_t c) {
            const bool written = boarddata::UsersSpmWrite(static_cast<uint16_t>(u), static_cast<int16_t>(c)) == 1;
            boarddata::UsersSpmClose();
            return written;
          },
          boarddata::UsersSpmClose};
    // Leaves the switch for the return below it. With no default label, a compiler can warn when a
    // new file id is not handled here.
    case BoardFileId::kDoorsTmp: break;
  }
  return {[](int32_t, int32_t) { boarddata::DoorsTmpOpenRead(); },
          [](int32_t, int32_t) {
            boarddata::DoorsTmpWriteClose();
            return true;
          },
          boarddata::DoorsTmpClose};
}

// Why an entry the library refused cannot be stored: it lies past the end of
// its user's row, and writing it would lengthen the file, which shifts every
// user's entries (the row width is the file's length divided by the users).
std::string OutsideRowText(BoardFileId file, int32_t user, int32_t column) {
  // The row width and the column count have different sources, which is why a column that
  // CheckNumbers accepts can still be refused by the write.
  const boarddata::MatrixShape shape = MatrixShapeOf(file);
  const bool areas = file == BoardFileId::kUsersSpf;
  // Whole entries only: a 10-byte row of 4-byte entries counts as 2. The test keeps an entry size
  // of 0 from dividing by zero.
  const int64_t entries = shape.entry_size > 0 ? shape.row_width / shape.entry_size : 0;
  return std::string(boarddata::BoardFileName(file)) + " user " + std::to_string(user) + ", " +
         (areas ? "file area " : "conference ") + std::to_string(column) +
         ": the entry lies outside the user's row and cannot be stored: a row is " + std::to_string(shape.row_width) +
         " bytes wide (" + std::to_string(entries) + " entries of " + std::to_string(shape.entry_size) +
         (shape.entry_size == 1 ? " byte" : " bytes") + "), but " + (areas ? "FAREA.DAT has " : "MCONF.DAT has ") +
         std::to_string(shape.columns) + (areas ? " file areas" : " conferences") +
         "; writing it would lengthen the file and shift every user's entries. Nothing was changed.";
}

// Must run before the numbers reach AccessOf. Matrix limits come from the board's current shape,
// the other limits are fixed.
void CheckNumbers(BoardFileId file, int32_t a, int32_t b) {
  if (file == BoardFileId::kDoorsTmp) return;
  if (IsMatrix(file)) {
    const boarddata::MatrixShape shape = MatrixShapeOf(file);
    if (a < 1 || a > shape.users || b < 1 || b > shape.columns) {
      throw UsageError("the matrix has users 1 to " + std::to_string(shape.users) + " and columns 1 to " +
                       std::to_string(shape.columns));
    }
    return;
  }
  // These limits fit the types AccessOf casts to: uint16_t for USERS.DAT, int16_t for the rest.
  // Without them, user record 65537 would narrow to 1 and the wrong user would be changed.
  const int32_t last = file == BoardFileId::kUsers ? UINT16_MAX : file == BoardFileId::kNetwork ? 16 : INT16_MAX;
  if (a < 1 || a > last) throw UsageError("record numbers run from 1 to " + std::to_string(last));
}

// Checks the arguments and converts the value before the record is opened, so the throws up to
// that point leave nothing to close. From the read on, each way out must close the file.
int Set(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 3) throw UsageError("set needs <dir>, <file>, the numbers, <field> and <value>");
  const BoardFileId file = FileArgument(args[0], args[1], args[2]);
  const size_t numbers = NumbersOf(file);
  // The count must be exact because the field and value are found by position: "set <dir>
  // USERS.DAT 5 Long3 777" has 3 + 1 + 2 = 6 arguments, with the field at index 4 and the value at
  // 5. A matrix needs 7, DOORS.TMP 5.
  if (args.size() != 3 + numbers + 2) throw UsageError("wrong number of arguments for set");
  const int32_t a = numbers > 0 ? Number(args[3]) : 0;
  const int32_t b = numbers > 1 ? Number(args[4]) : 0;
  CheckNumbers(file, a, b);
  const std::string& field = args[3 + numbers];
  const std::string& value = args[4 + numbers];

  // The board's files hold CP437; the sysop types UTF-8.
  const Cp437Text cp437 = Utf8ToCp437(value);
  if (cp437.malformed) {
    throw UsageError("value for " + field + " is no UTF-8 text; type it as your terminal writes UTF-8");
  }
  if (cp437.no_glyph) {
    throw UsageError("value for " + field + " holds " + EncodeUtf8(*cp437.no_glyph) + " (" +
                     CodePointName(*cp437.no_glyph) +
                     "), which code page 437 has no glyph for; the board's files hold CP437 text");
  }

  const Access access = AccessOf(file);
  access.read(a, b);
  // Changes only the buffer; the file changes in access.write. On a failure the record is
  // therefore closed unwritten.
  const boarddata::SetResult result = boarddata::SetFieldFromText(file, field, cp437.bytes);
  if (result != boarddata::SetResult::kSet) {
    access.close();
    throw UsageError(result == boarddata::SetResult::kNoSuchField ? "no settable field " + field + " in " + args[2]
                                                                  : "value not accepted for " + field + ": " + value);
  }
  // No close here: a refused write has already closed the file.
  if (!access.write(a, b)) {
    err << "wrnboard: " << OutsideRowText(file, a, b) << "\n";
    return kRefusedExitCode;
  }
  // Echoes the value as typed, in UTF-8, not the CP437 bytes that were stored.
  out << boarddata::BoardFileName(file) << (numbers > 0 ? " " + args[3] : "") << (numbers > 1 ? " " + args[4] : "")
      << ": " << field << " = " << value << "\n";
  return 0;
}

}  // namespace

int RunBoardTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The library's notices (a lock wait that ran out, a file system without
  // locks) go to standard error, where the sysop sees them.
  notice_stream = &err;
  // Needs notice_stream to be set already, since a notice may come from any library call after
  // this.
  boarddata::SetNoticeSink(PrintNotice);
  try {
    if (args.empty()) throw UsageError("no command");
    if (args[0] == "sample") return Sample(args, out, err);
    if (args[0] == "show") return Show(args, out);
    if (args[0] == "set") return Set(args, out, err);
    if (args[0] == "check") return RunInstallCheck(args, out, err);
    if (args[0] == "help" || args[0] == "--help") {
      out << kUsage;
      return 0;
    }
    throw UsageError("unknown command " + args[0]);
  } catch (const std::invalid_argument& e) {
    // Only std::invalid_argument and types derived from it end here; other exceptions pass through
    // to the caller.
    err << "wrnboard: " << e.what() << "\n";
    // For sample, show and set the message alone is printed. The usage text is added when there is
    // no command, an unknown one, or check. The empty test must come first, as args[0] does not
    // exist then.
    if (args.empty() || (args[0] != "sample" && args[0] != "show" && args[0] != "set")) err << kUsage;
    return kUsageExitCode;
  }
}

}  // namespace boardtools
