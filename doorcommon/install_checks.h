// A door's installation checks: each a numbered test of a file in the
// current directory or of a configured work directory, with the line the
// door logs when it fails. Each door states its own table; they run in
// table order and the first failure is the only one reported.
#ifndef DOORCOMMON_INSTALL_CHECKS_H_
#define DOORCOMMON_INSTALL_CHECKS_H_

#include <span>
#include <string>
#include <string_view>

#include "doorcommon/work_directories.h"

namespace doorcommon {

enum class CheckKind {
  kFileExists,      // `subject` is an ordinary file in the current directory
  kMainNodeUsable,  // the MAINNODE value passes the directory check
  kThisNodeUsable,  // the THISNODE value passes the directory check
};

struct InstallCheck {
  int number;
  CheckKind kind;
  std::string_view subject;  // the file name, for kFileExists
  std::string_view message;  // the error-file line before its date and time
};

// A door's own file: an ordinary file found by its exact name or, failing
// that, without regard to case.
bool DoorFileExists(const std::string& name);

// Whether one check passes.
bool CheckPasses(const InstallCheck& check, const WorkDirectories& directories);

// The first check that fails, or nullptr when all pass.
const InstallCheck* FirstFailingCheck(std::span<const InstallCheck> checks, const WorkDirectories& directories);

// Whether some check fails by the configuration's text alone (a work
// directory's value empty or ending in . or ..), with nothing asked of the
// system. A door that lets the opens of its run stand for the checks that
// look at files must still run the whole table first when this is so:
// such a value may name a place that opens.
bool SomeCheckFailsByItsText(std::span<const InstallCheck> checks, const WorkDirectories& directories);

}  // namespace doorcommon

#endif  // DOORCOMMON_INSTALL_CHECKS_H_
