// The sysop tool `wrnboard`: makes a sample board, shows any record of any
// board file, and sets single fields, all through the board data-file
// library.
//
//   wrnboard sample [--force] <main-dir> <node-dir>
//   wrnboard show <dir> <file> [record [column]]
//   wrnboard set <dir> <file> [record [column]] <field> <value>
//
// <dir> is the main node's directory for the MWORK files and the node's
// directory for DOORS.TMP.
#ifndef TOOLS_BOARD_TOOL_H_
#define TOOLS_BOARD_TOOL_H_

#include <ostream>
#include <string>
#include <vector>

namespace boardtools {

// Exit codes of the tool besides 0; a board file error ends it with the
// library's code, base::kRunTimeErrorExitCode.
inline constexpr int kUsageExitCode = 2;  // bad command line, unknown file or field
// A board is there already (sample without --force), or set was given an
// access entry that lies outside its user's row and cannot be stored.
inline constexpr int kRefusedExitCode = 3;

// Runs one command (`args` without the program name). Board file errors are
// not caught here: they propagate as boarddata::BoardFileError.
int RunBoardTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace boardtools

#endif  // TOOLS_BOARD_TOOL_H_
