// The program's way out: the process ends, or under test DoorExit is thrown.
#include "doorkit/program_exit.h"

#include "doorkit/os/platform.h"

namespace doorkit {

void EndProgram(int exit_code) {
  if (CurrentPlatform().owns_process) {
    EndProcess(exit_code);
  }
  throw DoorExit{exit_code};
}

}  // namespace doorkit
