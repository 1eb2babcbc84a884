// `wrnboard check`: tells a sysop whether a door installation will work
// before a caller finds out. In the door's directory it reads the
// configuration as the kit would and runs, one finding a line with what to
// do: every installation check of both doors with the error number the door
// would give; the work directories and the board files below them (missing,
// unreadable, not writable, cut short, access matrices that do not fit the
// user and area counts); the drop file DOORFILE= names (blanks after it, a
// second DOORFILE= line, a name the doors cannot read, the drop files that
// are there); configuration lines that are nearly a key, minutes that are
// no whole number of 1 or more, a UTF-8 byte-order mark; exclusion lists
// with a byte-order mark, in UTF-8 rather than CP437, or with LF line ends
// (a note: the doors read them); screens that are empty or, for plain
// callers, hold escape sequences.
#ifndef TOOLS_INSTALL_CHECK_H_
#define TOOLS_INSTALL_CHECK_H_

#include <ostream>
#include <string>
#include <vector>

#include "tools/accounts.h"

namespace boardtools {

// Exit codes of the check.
inline constexpr int kCheckPassedExitCode = 0;
inline constexpr int kCheckFailedExitCode = 1;

enum class Severity {
  kProblem,  // a door would fail, or a setting would not do what it says
  kNote,     // works, but the sysop should know
};

struct Finding {
  Severity severity;
  std::string text;  // what is wrong, then what to do
};

// The findings for the installation in the current directory, with the
// configuration file `config_name` ("" for the first *.cfg, as the local
// modes take it). With `user`, also whether that user (the one the board
// runs the doors as) may write the door directory, its error files and the
// board files the doors write, and read the others.
std::vector<Finding> CheckInstallation(const std::string& config_name, const Account* user = nullptr);

// `check [--user NAME] [DOOR_DIR [CONFIG_FILE]]` (args[0] is "check"); with
// --user the files' access is checked for that user. Runs the check in
// DOOR_DIR (the current directory when not given), writes one line per
// finding and a last line saying whether anything would fail; 0 when
// nothing would, 1 when something would. Without CONFIG_FILE and with
// several *.cfg files there, each is checked in a section of its own.
int RunInstallCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace boardtools

#endif  // TOOLS_INSTALL_CHECK_H_
