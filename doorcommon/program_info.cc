// The doors' answers to --help and --version.
#include "doorcommon/program_info.h"

#include <cstdio>

#include "base/letter_case.h"

#ifndef DOORS_VERSION
#error "DOORS_VERSION is set by the build from the project's version"
#endif

namespace doorcommon {

namespace {

constexpr std::string_view kWrenfieldHelp =
    "Usage: wrnfd [WORD]\n"
    "Wrenfield, the save-preferences door: the caller saves their current file\n"
    "area and message conference, chooses new ones, resets or looks at them.\n"
    "Start it in the door's directory. WORD is upper-cased before it is read:\n"
    "  (none), LOCAL  local console; asks for the caller's name\n"
    "  NONE           local console, as the sysop\n"
    "  DEBUG          local; writes the kit's settings into wrnfd.err, ends with 7\n"
    "  ?              shows wrnfd.hlp, then offers local mode\n"
    "  CONFIG-FILE    board mode with that configuration file, e.g. DOOR.CFG\n"
    "  --help         this text\n"
    "  --version      the program's name and version\n"
    "\n"
    "Files in the door's directory:\n"
    "  read     the configuration file (in local modes the first *.cfg),\n"
    "           main.ans main.asc baduser.ans baduser.asc badsec.ans badsec.asc,\n"
    "           exclude.usr exclude.sec wrnfd.hlp\n"
    "  appended wrnfd.err, one line per error\n"
    "Board files:\n"
    "  read     MAINNODE/MWORK/ FAREA.DAT MCONF.DAT NETWORK.DAT USERS.SPF USERS.SPM\n"
    "  written  MAINNODE/MWORK/USERS.DAT: the caller's saved area and conference\n"
    "           THISNODE/NWORK/DOORS.TMP: the current area and conference\n"
    "  read     the drop file named by DOORFILE=\n"
    "\n"
    "Exit codes:\n"
    "  0        normal end, a caller turned away, F8, Esc, \"no\" after the help\n"
    "  1 to 8   the kit: 1 a file still failing after 10 retries, 2 drop file\n"
    "           missing, 3 time limit, 4 configuration file missing, 5 help file\n"
    "           missing, 7 carrier lost or the end of DEBUG, 8 screen missing\n"
    "  3, 4     main.ans, main.asc missing\n"
    "  6, 7     MAINNODE, THISNODE invalid\n"
    "  8 to 13  exclude.sec, exclude.usr, baduser.ans, baduser.asc, badsec.ans,\n"
    "           badsec.asc missing\n"
    "  14, 15   DOORS.TMP missing; the caller's record is not in USERS.DAT\n"
    "  20       a board file or exclusion list could not be opened, read or written\n"
    "Where a code has two meanings, wrnfd.err tells which.\n"
    "\n"
    "Before hooking the door to a board: wrnboard check DOOR-DIRECTORY\n"
    "Documentation: README.md, docs/doors.md and docs/board-mode.md in the\n"
    "source distribution.\n";

constexpr std::string_view kWrenmarshHelp =
    "Usage: wrnms [WORD]\n"
    "Wrenmarsh, the apply-preferences door: run by the board at logon, with no\n"
    "dialogue, it makes the file area and conference saved in the caller's user\n"
    "record current again, each falling back to 1 where the caller may no\n"
    "longer use it.\n"
    "Start it in the door's directory. WORD is upper-cased before it is read:\n"
    "  (none), LOCAL  local console; asks for the caller's name\n"
    "  NONE           local console, as the sysop\n"
    "  DEBUG          local; writes the kit's settings into wrnms.err, ends with 7\n"
    "  ?              shows wrnms.hlp, then offers local mode\n"
    "  CONFIG-FILE    board mode with that configuration file, e.g. DOOR.CFG\n"
    "  --help         this text\n"
    "  --version      the program's name and version\n"
    "\n"
    "Files in the door's directory:\n"
    "  read     the configuration file (in local modes the first *.cfg),\n"
    "           exclude.usr exclude.sec wrnms.hlp\n"
    "  appended wrnms.err, one line per error\n"
    "Board files:\n"
    "  read     MAINNODE/MWORK/ FAREA.DAT MCONF.DAT NETWORK.DAT USERS.DAT\n"
    "           USERS.SPF USERS.SPM\n"
    "  written  THISNODE/NWORK/DOORS.TMP: the current area and conference\n"
    "  read     the drop file named by DOORFILE=\n"
    "\n"
    "Exit codes:\n"
    "  0        normal end, a listed caller left alone, no DOORS.TMP, F8, Esc,\n"
    "           \"no\" after the help\n"
    "  1 to 8   the kit: 1 a file still failing after 10 retries, 2 drop file\n"
    "           missing, 3 time limit, 4 configuration file missing, 5 help file\n"
    "           missing, 7 carrier lost or the end of DEBUG, 8 screen missing\n"
    "  3, 4     MAINNODE, THISNODE invalid\n"
    "  5, 6     exclude.sec, exclude.usr missing\n"
    "  15       the caller's record in DOORS.TMP is not in USERS.DAT\n"
    "  20       a board file or exclusion list could not be opened, read or written\n"
    "Where a code has two meanings, wrnms.err tells which.\n"
    "\n"
    "Before hooking the door to a board: wrnboard check DOOR-DIRECTORY\n"
    "Documentation: README.md, docs/doors.md and docs/board-mode.md in the\n"
    "source distribution.\n";

void WriteOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

const ProgramInfo kWrenfieldInfo = {"wrnfd", "Wrenfield, the save-preferences door", kWrenfieldHelp};
const ProgramInfo kWrenmarshInfo = {"wrnms", "Wrenmarsh, the apply-preferences door", kWrenmarshHelp};

std::string_view ProgramVersion() { return DOORS_VERSION; }

std::string VersionText(const ProgramInfo& program) {
  return std::string(program.command) + " (" + std::string(program.description) + ") " +
         std::string(ProgramVersion()) + "\n";
}

std::optional<InfoRequest> InfoRequestOf(int argc, const char* const* argv, bool short_help) {
  if (argc != 2) return std::nullopt;
  const std::string word = base::UpperCaseCp437(argv[1]);
  if (word == "--HELP" || (short_help && std::string_view(argv[1]) == "-h")) return InfoRequest::kHelp;
  if (word == "--VERSION") return InfoRequest::kVersion;
  return std::nullopt;
}

std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const ProgramInfo& program,
                                     bool short_help) {
  const std::optional<InfoRequest> request = InfoRequestOf(argc, argv, short_help);
  if (!request) return std::nullopt;
  WriteOut(*request == InfoRequest::kHelp ? program.help : VersionText(program));
  return 0;
}

}  // namespace doorcommon
