// The --help text of a door, made from what the door hands over and its
// identity: the usage line and the command words, the files it reads and
// writes, its exit codes (door_exit_codes.h) and where to read on are the
// same shape for both doors and are written here once.
#ifndef DOORCOMMON_DOOR_HELP_H_
#define DOORCOMMON_DOOR_HELP_H_

#include <span>
#include <string>
#include <string_view>

#include "doorcommon/door_identity.h"
#include "doorcommon/program_info.h"

namespace doorcommon {

struct DoorHelp {
  const DoorIdentity& door;
  std::string_view description;  // "Wrenfield, the save-preferences door"
  std::string_view summary;      // what it does, after the description and ": "
  // The board files read below MAINNODE/MWORK, in the order to name them.
  std::span<const std::string_view> main_files_read;
  bool writes_saved_pair;  // into the caller's USERS.DAT record
};

// The whole --help text, lines of at most kHelpWidth columns.
inline constexpr size_t kHelpWidth = 79;
std::string DoorHelpText(const DoorHelp& help);

// The door's answers to --help and --version.
ProgramInfo DoorProgramInfo(const DoorHelp& help);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_HELP_H_
