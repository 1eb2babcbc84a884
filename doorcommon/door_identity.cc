// Looking up a door's error messages.
#include "doorcommon/door_identity.h"

namespace doorcommon {

std::string_view MessageForError(const DoorIdentity& door, int number) {
  for (const InstallCheck& check : door.checks) {
    if (check.number == number) return check.message;
  }
  for (const DoorError& error : door.other_errors) {
    if (error.number == number) return error.message;
  }
  return "";
}

}  // namespace doorcommon
