// What a program says about itself when asked on its command line:
// `--help` (how to run it, the files it reads and writes, its exit codes,
// where the documentation is) and `--version` (its name and version). Both
// are answered on standard output before the kit sees the command line, so
// they work anywhere, at once, and create no file. Each program states its
// own texts (a door's through door_help.h).
#ifndef DOORCOMMON_PROGRAM_INFO_H_
#define DOORCOMMON_PROGRAM_INFO_H_

#include <optional>
#include <string>
#include <string_view>

namespace doorcommon {

struct ProgramInfo {
  std::string_view command;      // "wrnfd"
  std::string_view description;  // "Wrenfield, the save-preferences door"
  std::string help;              // the whole --help text
};

// The version of the doors and their tool, from the build.
std::string_view ProgramVersion();

// "wrnfd (Wrenfield, the save-preferences door) 0.1" and a line end.
std::string VersionText(const ProgramInfo& program);

// Which of the two questions a command line asks: exactly one argument,
// "--help" or "--version" in any letter case (a board may upper-case the
// command line), and for the tool also "-h". Every other command line is
// the program's own business.
enum class InfoRequest { kHelp, kVersion };
std::optional<InfoRequest> InfoRequestOf(int argc, const char* const* argv, bool short_help = false);

// Answers --help or --version on standard output and gives the exit code
// (0) for main; nullopt when the command line asks neither.
std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const ProgramInfo& program,
                                     bool short_help = false);
// The same for a program whose texts are put together when first asked
// for: a door's --help text is laid out from its tables, work that a run
// at every logon would otherwise do for nothing.
std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const ProgramInfo& (*program)(),
                                     bool short_help = false);

}  // namespace doorcommon

#endif  // DOORCOMMON_PROGRAM_INFO_H_
