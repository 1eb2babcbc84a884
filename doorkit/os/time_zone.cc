// Looking at the time-zone file before the C library opens it.
#include "doorkit/os/time_zone.h"

#include <cstdlib>

#include "doorkit/os/platform.h"
#include "doorkit/program_names.h"
#include "fileseam/system_file_system.h"

namespace doorkit {

std::string TimeZoneFile(const char* tz, const char* tz_dir) {
  if (tz == nullptr) return "/etc/localtime";
  std::string name = tz;
  if (name.starts_with(':')) name.erase(0, 1);
  if (name.empty()) return *tz == ':' ? "/etc/localtime" : "";
  if (name.starts_with('/')) return name;
  const std::string directory = tz_dir != nullptr && *tz_dir != '\0' ? tz_dir : "/usr/share/zoneinfo";
  return directory + "/" + name;
}

void GuardTimeZoneFile() {
  static bool looked = false;
  if (looked) return;
  looked = true;
  const std::string file = TimeZoneFile(std::getenv("TZ"), std::getenv("TZDIR"));
  if (file.empty()) return;
  fileseam::FileStatus status;
  // Missing or unreadable, the C library finds no file and takes UTC
  // itself without waiting; only an entry that is there and no file is
  // kept from it.
  if (fileseam::SystemFileSystem().Stat(file, status) != 0 || status.kind == fileseam::EntryKind::kFile) return;
  setenv("TZ", "UTC0", 1);
  const std::string why =
      file + " is " + std::string(fileseam::EntryTypeName(status.type)) + ", not a file; local times are given in UTC";
  TellSysop(ProgramName + ": " + why);
  TellSystemLog(why);
}

}  // namespace doorkit
