// Starting a door.
#include "doorcommon/startup.h"

#include "doorcommon/board_data_hooks.h"
#include "doorcommon/door_report.h"
#include "doorcommon/work_directories.h"
#include "doorkit/cp437.h"
#include "doorkit/door_kit.h"

namespace doorcommon {

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // Blanks are stripped after joining, so the separator left by an empty first argument goes too.
  // A tail that is empty or all blanks gives npos, which substr would answer with an exception.
  const size_t first = tail.find_first_not_of(' ');
  return doorkit::UpperCaseCp437(first == std::string::npos ? "" : tail.substr(first));
}

void StartDoor(const DoorIdentity& door, const std::string& command_tail) {
  // Names, hook and configuration keys are set first so that they are in place when DoorInit runs.
  doorkit::ProgramName = door.program_name;
  doorkit::HelpFileName = door.help_file;
  doorkit::ErrorFileName = door.error_file;
  doorkit::SetDebugReportHook(ExclusionListsReport);
  doorkit::SetProgramConfigKeys(kDoorConfigKeys);
  doorkit::DoorInit(command_tail);
  ConnectBoardData(door);
  doorkit::ClearScreen();
}

}  // namespace doorcommon
