// Wrenmarsh's part of its --help text; doorcommon lays out the rest.
#include "wrenmarsh/wrenmarsh_info.h"

#include "doorcommon/door_help.h"
#include "wrenmarsh/wrenmarsh.h"

namespace wrenmarsh {
namespace {

// HelpNamesTheBoardFilesItOpens compares the help text with the files a run opens, so a change to
// either must reach both; the two USERS.SP* files are opened only for a saved number that is
// private.
constexpr std::string_view kBoardFilesRead[] = {"FAREA.DAT", "MCONF.DAT", "USERS.DAT", "USERS.SPF", "USERS.SPM"};

}  // namespace

const doorcommon::ProgramInfo& WrenmarshInfo() {
  // Built on the first call rather than during static initialisation, whose order across source
  // files would not guarantee that kWrenmarsh is ready; later calls return the same object.
  static const doorcommon::ProgramInfo info = doorcommon::DoorProgramInfo({
      .door = kWrenmarsh,
      .description = "Wrenmarsh, the apply-preferences door",
      .summary = "run by the board at logon, with no dialogue, it makes the file area and conference saved in the "
                 "caller's user record current again, each falling back to 1 where the caller may no longer use it.",
      .main_files_read = kBoardFilesRead,
      .writes_saved_pair = false,
  });
  return info;
}

}  // namespace wrenmarsh
