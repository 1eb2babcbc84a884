// Wrenmarsh, the apply-preferences door: run by the board at logon, with no
// dialogue, it makes the file area and conference saved in the caller's user
// record current again by writing them into DOORS.TMP, each falling back to
// 1 when the caller may no longer use it.
#ifndef WRENMARSH_WRENMARSH_H_
#define WRENMARSH_WRENMARSH_H_

#include <cstdint>
#include <optional>
#include <string>

#include "doorcommon/area_files.h"
#include "doorcommon/caller.h"
#include "doorcommon/door_identity.h"

namespace wrenmarsh {

extern const doorcommon::DoorIdentity kWrenmarsh;

// Runs the door for one caller; ends the program through the common exit.
[[noreturn]] void RunWrenmarsh(const std::string& command_tail);

// The number to make current: the saved one when the caller may use it,
// else 1. Both the level test and, for a private one, the access test run
// whatever the other found; number 1 itself is never tested. A saved number
// beyond the last record names an area the sysop removed, which nobody may
// use: 1. A saved number below 1 means nothing was saved (a caller who never
// used Wrenfield has 0): nullopt, and the board's current value stays.
std::optional<int16_t> NumberToApply(const doorcommon::AreaFiles& files, const doorcommon::Caller& caller,
                                     int16_t saved);

}  // namespace wrenmarsh

#endif  // WRENMARSH_WRENMARSH_H_
