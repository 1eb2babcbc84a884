// Where a door's own error was found.
#include "doorcommon/error_detail.h"

#include <cerrno>
#include <optional>

#include "boarddata/doors_tmp.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "fileseam/call_failure.h"

namespace doorcommon {
namespace {

std::string Here() {
  std::string here;
  if (doorkit::CurrentDirectory(here) != 0) return "(not known)";
  return here;
}

std::string InDirectory(const std::string& here, const std::string& path) {
  return path.starts_with('/') ? path : here + "/" + path;
}

// Why a look at the path failed other than by nothing being there: "stat
// /bbs/main: Transport endpoint is not connected" (a network file system
// whose servers are gone), so the sysop looks at the system, not at
// DOOR.CFG. nullopt when it is there or simply missing.
std::optional<std::string> LookFailure(const std::string& path) {
  const int error = doorkit::StatPath(path);
  if (error == 0 || error == ENOENT || error == ENOTDIR) return std::nullopt;
  return "stat " + path + ": " + fileseam::ErrorText(error);
}

// For a door's file that is not an ordinary file: what it is instead, or
// why it could not be looked at.
std::optional<std::string> FileProblem(const std::string& path) {
  if (std::optional<std::string> failure = LookFailure(path)) return failure;
  return doorkit::NotAFile(path);
}

}  // namespace

std::string ErrorDetail(std::string_view what) {
  const std::string here = Here();
  const std::string config = doorkit::ConfigFileRead();
  return "      * " + std::string(what) + "; configuration " +
         (config.empty() ? std::string("(none read)") : InDirectory(here, config)) + ", " + doorkit::SessionPlace() +
         ", current directory " + here;
}

std::string CheckFailureDetail(const InstallCheck& check, const WorkDirectories& directories) {
  switch (check.kind) {
    case CheckKind::kFileExists: {
      const std::string here = Here();
      const std::string found = InDirectory(here, doorkit::PathForName(std::string(check.subject)));
      if (const std::optional<std::string> problem = FileProblem(found)) return ErrorDetail(*problem);
      return ErrorDetail("Looked for " + InDirectory(here, std::string(check.subject)) + " in any letter case");
    }
    case CheckKind::kMainNodeUsable:
    case CheckKind::kThisNodeUsable: {
      const bool main = check.kind == CheckKind::kMainNodeUsable;
      const std::string key(main ? kMainNodeKey : kThisNodeKey);
      const std::string& value = main ? directories.main_node : directories.this_node;
      if (value.empty()) return ErrorDetail(key + "= is not set");
      if (!DirectoryValueRefused(value)) {
        if (const std::optional<std::string> problem = LookFailure(value)) {
          return ErrorDetail(key + "=\"" + value + "\" could not be looked at: " + *problem);
        }
      }
      return ErrorDetail(key + "=\"" + value + "\" names no directory with entries");
    }
  }
  return ErrorDetail("");
}

std::string HandoffMissingDetail(const WorkDirectories& directories) {
  return ErrorDetail("Looked for " + directories.this_node + "/NWORK/DOORS.TMP in any letter case");
}

std::string CallerNotOnFileDetail(const Caller& caller, const WorkDirectories& directories) {
  // A hand-off file too short to hold the record number names no caller at
  // all: the number read is the zeros past its end, and the file to look at
  // is DOORS.TMP, not USERS.DAT.
  const std::string handoff = directories.this_node + "/NWORK/DOORS.TMP";
  const std::string not_in = " is not in " + directories.main_node + "/MWORK/USERS.DAT";
  if (caller.handoff_bytes == 0) return ErrorDetail(handoff + " is empty, so it names no caller's record");
  if (caller.handoff_bytes < boarddata::kDoorsTmpRecordLength) {
    const std::string too_short = handoff + " is " + std::to_string(caller.handoff_bytes) +
                                  " bytes long, too short for its " + std::to_string(boarddata::kDoorsTmpRecordLength) +
                                  "-byte record";
    if (caller.handoff_bytes < boarddata::kDoorsTmpUserRecordEnd)
      return ErrorDetail(too_short + ", so it names no caller's record");
    return ErrorDetail(too_short + "; the record number it holds, " + std::to_string(caller.stored_record) + "," +
                       not_in);
  }
  return ErrorDetail("Record " + std::to_string(caller.stored_record) + " from " + handoff + not_in);
}

std::string UnstoredChangeDetail(std::string_view what_changed, const boarddata::BoardFileError& failure) {
  return ErrorDetail("The change to " + std::string(what_changed) + " may not have been stored: closing " +
                     failure.failed_path() + " failed: " + failure.reason());
}

}  // namespace doorcommon
