// The one way a door ends: for an error number other than 0 one line in the
// door's error file (the message, the date as MM-DD-YYYY, one blank, the time
// as HH:MM:SS, CR LF), and the detail line when there is one (CR LF after
// it), then ExitDoor with the number as exit code.
#ifndef DOORCOMMON_COMMON_EXIT_H_
#define DOORCOMMON_COMMON_EXIT_H_

#include <string_view>

#include "doorcommon/door_identity.h"

namespace doorcommon {

// Appends the door's line for `error_number` to its error file, for an
// error that is worth the sysop's notice although the door goes on or ends
// with another code. A file that cannot be appended to is told on standard
// error.
void LogError(const DoorIdentity& door, int error_number, std::string_view detail = {});

// `detail` says what exactly was found, in the kit's form for detail lines
// ("      * ...."), for an error whose line alone cannot name it.
[[noreturn]] void CommonExit(const DoorIdentity& door, int error_number, std::string_view detail = {});

}  // namespace doorcommon

#endif  // DOORCOMMON_COMMON_EXIT_H_
