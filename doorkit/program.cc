// The program's way out.
#include "doorkit/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "doorkit/door_kit.h"
#include "doorkit/platform.h"
#include "doorkit/session.h"

namespace doorkit {

void EndProgram(int exit_code) {
  if (CurrentPlatform().owns_process) {
    std::fflush(nullptr);
    std::_Exit(exit_code);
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
    std::fprintf(stderr, "%s: %s\n", ProgramName.empty() ? "door" : ProgramName.c_str(), error.what());
    return kRunTimeErrorExitCode;
  }
}

}  // namespace doorkit
