// Ending a door.
#include "doorcommon/common_exit.h"

#include <cstdio>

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
  // When the log cannot be written the exit code still tells the board,
  // and the sysop learns why the log is missing from standard error.
  doorkit::AppendToErrorFile(std::string(door.error_file), line);
}

void CommonExit(const DoorIdentity& door, int error_number) {
  if (error_number != 0) LogError(door, error_number);
  doorkit::ExitDoor(error_number);
}

}  // namespace doorcommon
