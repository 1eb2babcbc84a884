// A door's table of exit codes, the one from which its --help text is made
// and against which the tests hold the README, the manual page and the help
// file: the kit's codes and meanings (doorkit/kit_errors.h), the door's
// installation checks and other errors (its DoorIdentity), and the
// run-time error both share (base/exit_codes.h).
#ifndef DOORCOMMON_DOOR_EXIT_CODES_H_
#define DOORCOMMON_DOOR_EXIT_CODES_H_

#include <string>
#include <vector>

#include "doorcommon/door_identity.h"

namespace doorcommon {

struct ExitCodeMeaning {
  std::string text;  // "main.ans missing"
  bool from_kit;     // the kit's own, whatever the door
};

struct ExitCodeRow {
  int code;           // for the forced end, the base the signal's number is added to
  std::string label;  // "3", or "128 + n" for the forced end
  // Of a number both the kit and the door give out, the kit's meaning first.
  std::vector<ExitCodeMeaning> meanings;
};

// Every exit code the door can end with, in number order, each once with
// all its meanings: 0 first, then the kit's fatal errors and the door's
// checks and errors, the run-time error and last the forced end.
std::vector<ExitCodeRow> DoorExitCodes(const DoorIdentity& door);

// What a failed installation check means: "main.ans missing", "MAINNODE
// invalid".
std::string CheckMeaning(const InstallCheck& check);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_EXIT_CODES_H_
