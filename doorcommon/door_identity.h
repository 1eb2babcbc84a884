// What makes a door itself for the shared start-up and exit: its names for
// the kit and its table of installation checks.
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
};

struct DoorIdentity {
  std::string_view program_name;  // shown by the kit
  std::string_view help_file;     // shown for "?"
  std::string_view error_file;    // appended to by the common exit and the kit
  std::span<const InstallCheck> checks;
  std::span<const DoorError> other_errors = {};
};

// The error-file message for an error number; "" for one the door lacks.
std::string_view MessageForError(const DoorIdentity& door, int number);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_IDENTITY_H_
