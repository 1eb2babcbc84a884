// What makes a door itself for the shared start-up and exit: its names for
// the kit, its table of installation checks and its other errors. Its table
// of exit codes (door_exit_codes.h) is made from these.
#ifndef DOORCOMMON_DOOR_IDENTITY_H_
#define DOORCOMMON_DOOR_IDENTITY_H_

#include <span>
#include <string_view>

#include "doorcommon/install_checks.h"

namespace doorcommon {

// An error a door reports that is not an installation check.
struct DoorError {
  int number;
  std::string_view message;  // the error-file line before its date and time
  std::string_view meaning;  // for the table of exit codes: "the node's DOORS.TMP is missing"
  // The door logs the error and ends with 0, so that what started it goes
  // on; otherwise it ends with the error's number.
  bool ends_with_zero = false;
};

struct DoorIdentity {
  std::string_view command;       // the program's file name: "wrnfd"
  std::string_view program_name;  // shown by the kit
  std::string_view help_file;     // shown for "?"
  std::string_view error_file;    // appended to by the common exit and the kit
  std::span<const InstallCheck> checks;
  std::span<const DoorError> other_errors = {};
  // What else ends the door with 0 besides its normal end and the kit's
  // own ways, for the table of exit codes: "a caller turned away by an
  // exclusion list".
  std::string_view other_quiet_ends = {};
};

// The error-file message for an error number; "" for one the door lacks.
std::string_view MessageForError(const DoorIdentity& door, int number);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_IDENTITY_H_
