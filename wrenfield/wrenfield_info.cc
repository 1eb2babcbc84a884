// Wrenfield's part of its --help text; doorcommon lays out the rest.
#include "wrenfield/wrenfield_info.h"

#include "doorcommon/door_help.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield {
namespace {

// USERS.DAT is written, so it is named with what is written.
constexpr std::string_view kBoardFilesRead[] = {"FAREA.DAT", "MCONF.DAT", "USERS.SPF", "USERS.SPM"};

}  // namespace

const doorcommon::ProgramInfo& WrenfieldInfo() {
  static const doorcommon::ProgramInfo info = doorcommon::DoorProgramInfo({
      .door = kWrenfield,
      .description = "Wrenfield, the save-preferences door",
      .summary = "the caller saves their current file area and message conference, chooses new ones, resets or "
                 "looks at them.",
      .main_files_read = kBoardFilesRead,
      .writes_saved_pair = true,
  });
  return info;
}

}  // namespace wrenfield
