// Where a door's own error was found.
#include "doorcommon/error_detail.h"

#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"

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
    case CheckKind::kFileExists:
      return ErrorDetail("Looked for " + InDirectory(Here(), std::string(check.subject)) + " in any letter case");
    case CheckKind::kMainNodeUsable:
    case CheckKind::kThisNodeUsable: {
      const bool main = check.kind == CheckKind::kMainNodeUsable;
      const std::string key(main ? kMainNodeKey : kThisNodeKey);
      const std::string& value = main ? directories.main_node : directories.this_node;
      return ErrorDetail(value.empty() ? key + "= is not set"
                                       : key + "=\"" + value + "\" names no directory with entries");
    }
  }
  return ErrorDetail("");
}

std::string HandoffMissingDetail(const WorkDirectories& directories) {
  return ErrorDetail("Looked for " + directories.this_node + "/NWORK/DOORS.TMP in any letter case");
}

std::string CallerNotOnFileDetail(const Caller& caller, const WorkDirectories& directories) {
  return ErrorDetail("Record " + std::to_string(caller.stored_record) + " from " + directories.this_node +
                     "/NWORK/DOORS.TMP is not in " + directories.main_node + "/MWORK/USERS.DAT");
}

std::string UnstoredChangeDetail(std::string_view what_changed, const boarddata::BoardFileError& failure) {
  return ErrorDetail("The change to " + std::string(what_changed) + " may not have been stored: closing " +
                     failure.failed_path() + " failed: " + failure.reason());
}

}  // namespace doorcommon
