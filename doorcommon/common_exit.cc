// Ending a door.
#include "doorcommon/common_exit.h"

#include <cstdio>
#include <cstring>

#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"

namespace doorcommon {

std::string ErrorStamp(const std::tm& when) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", when.tm_mon + 1, when.tm_mday,
                when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
  return stamp;
}

void LogError(const DoorIdentity& door, int error_number) {
  const std::string line =
      std::string(MessageForError(door, error_number)) + ErrorStamp(doorkit::LocalTimeNow()) + "\r\n";
  const std::string path = doorkit::PathForName(std::string(door.error_file));
  if (int error = doorkit::AppendToFile(path, line)) {
    // The exit code still tells the board; the sysop learns why the log
    // is missing from standard error.
    std::fprintf(stderr, "%.*s: cannot append to %s: %s\n", static_cast<int>(door.program_name.size()),
                 door.program_name.data(), path.c_str(), std::strerror(error));
  }
}

void CommonExit(const DoorIdentity& door, int error_number) {
  if (error_number != 0) LogError(door, error_number);
  doorkit::ExitDoor(error_number);
}

}  // namespace doorcommon
