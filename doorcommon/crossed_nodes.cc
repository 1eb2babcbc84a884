// Telling a node's crossed files from a board that writes no DOORS.TMP.
#include "doorcommon/crossed_nodes.h"

#include "doorcommon/board_data_hooks.h"
#include "doorkit/caller_info.h"
#include "doorkit/cp437.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/visible_text.h"

namespace doorcommon {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return !Trimmed(a).empty() && doorkit::UpperCaseCp437(Trimmed(a)) == doorkit::UpperCaseCp437(Trimmed(b));
}

// Whether the drop file names another caller than DOORS.TMP's user; a drop
// file without a name says nothing of who the caller is.
bool NamesAnotherCaller(const std::string& drop_name, const std::string& drop_alias, const Caller& caller) {
  return caller.user_on_file && !Trimmed(drop_name).empty() && !SameName(drop_name, caller.name) &&
         !SameName(drop_alias, caller.name);
}

}  // namespace

std::optional<std::string> CrossedNodeNote(const DropFileCaller& drop, const std::string& doors_tmp_path,
                                           int64_t doors_tmp_modified, const Caller& caller) {
  if (!NamesAnotherCaller(drop.name, drop.alias, caller)) return std::nullopt;
  const int64_t apart =
      drop.modified > doors_tmp_modified ? drop.modified - doors_tmp_modified : doors_tmp_modified - drop.modified;
  if (apart > kWrittenTogetherSeconds) return std::nullopt;
  // The drop file's name is outside text: quoted, and cut where it is long.
  return "the drop file " + drop.path + " names the caller " + doorkit::QuotedText(Trimmed(drop.name)) + ", but " +
         doors_tmp_path + ", written with it, names user record " + std::to_string(caller.user_record) + ", " +
         Trimmed(caller.name) +
         ": this node's files may be crossed with another node's (THISNODE= or DOORFILE= of another node in the "
         "configuration; wrnboard check names both files); the door goes on with " +
         Trimmed(caller.name) + ", as DOORS.TMP says.";
}

void NoteIfNodeFilesCrossed(const DoorIdentity& door, const WorkDirectories& directories, const Caller& caller) {
  const doorkit::CallerInfo info = doorkit::GetCallerInfo();
  // The names settle it at almost every logon, before any file is looked at.
  if (info.drop_file.empty() || !NamesAnotherCaller(info.name, info.alias, caller)) return;
  const std::optional<std::string> doors_tmp = doorkit::FindFile(directories.this_node + "/NWORK/DOORS.TMP");
  if (!doors_tmp) return;
  const std::optional<int64_t> drop_modified = doorkit::ModifiedTime(info.drop_file);
  const std::optional<int64_t> doors_tmp_modified = doorkit::ModifiedTime(*doors_tmp);
  if (!drop_modified || !doors_tmp_modified) return;
  const std::optional<std::string> note =
      CrossedNodeNote({info.drop_file, info.name, info.alias, *drop_modified}, *doors_tmp, *doors_tmp_modified, caller);
  if (!note) return;
  doorkit::AppendToErrorFile(std::string(door.error_file),
                             NoticeLine(doorkit::VisibleText(*note), doorkit::LocalTimeNow()));
}

}  // namespace doorcommon
