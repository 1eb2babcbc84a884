// Ending a door.
#include "doorcommon/common_exit.h"

#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/visible_text.h"

namespace doorcommon {

void LogError(const DoorIdentity& door, int error_number, std::string_view detail) {
  // Each line is one line whatever a door or a path puts in it.
  std::string line = doorkit::VisibleText(MessageForError(door, error_number)) +
                     doorkit::ErrorFileStamp(doorkit::LocalTimeNow()) + "\r\n";
  if (!detail.empty()) line += doorkit::QuotedText(detail) + "\r\n";
  // When the log cannot be written the exit code still tells the board,
  // and the sysop learns why the log is missing from standard error.
  doorkit::AppendToErrorFile(std::string(door.error_file), line);
}

void CommonExit(const DoorIdentity& door, int error_number, std::string_view detail) {
  if (error_number != 0) LogError(door, error_number, detail);
  doorkit::ExitDoor(error_number);
}

}  // namespace doorcommon
