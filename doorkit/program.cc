// The program's way out.
#include "doorkit/program.h"

#include <exception>

#include "doorkit/active_session.h"
#include "doorkit/door_kit.h"
#include "doorkit/platform.h"

namespace doorkit {

void EndProgram(int exit_code) {
  if (CurrentPlatform().owns_process) {
    EndProcess(exit_code);
  }
  throw DoorExit{exit_code};
}

int RunProgram(const std::function<void()>& body) {
  try {
    body();
    DiscardSession();
    return 0;
  } catch (const DoorExit& exit) {
    DiscardSession();
    return exit.exit_code;
  } catch (const std::exception& error) {
    // The screen is put back before the message, so the sysop can read it.
    DiscardSession();
    TellSysop((ProgramName.empty() ? "door" : ProgramName) + ": " + error.what());
    return kRunTimeErrorExitCode;
  }
}

}  // namespace doorkit
