// Wrenfield, the save-preferences door: the caller saves their current file
// area and message conference, chooses new ones, resets or looks at them.
#ifndef WRENFIELD_WRENFIELD_H_
#define WRENFIELD_WRENFIELD_H_

#include <string>

#include "doorcommon/door_identity.h"

namespace wrenfield {

extern const doorcommon::DoorIdentity kWrenfield;

// Runs the door for one caller; ends the program through the common exit.
[[noreturn]] void RunWrenfield(const std::string& command_tail);

}  // namespace wrenfield

#endif  // WRENFIELD_WRENFIELD_H_
