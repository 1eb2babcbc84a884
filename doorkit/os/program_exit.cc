// The program's way out: DoorExit thrown back to RunProgram (or to a test),
// or the process ended on the spot where nothing is there to catch it.
#include "doorkit/program_exit.h"

#include "doorkit/os/platform.h"
#include "doorkit/os/unwinding_run.h"

namespace doorkit {
namespace {

thread_local int g_unwinding_runs = 0;

// True on a thread inside an UnwindingRun.
bool EndsUnwind() { return g_unwinding_runs > 0; }

}  // namespace

UnwindingRun::UnwindingRun() { ++g_unwinding_runs; }
UnwindingRun::~UnwindingRun() { --g_unwinding_runs; }

void EndProgram(int exit_code) {
  if (CurrentPlatform().owns_process && !EndsUnwind()) {
    EndProcess(exit_code);
  }
  throw DoorExit{exit_code};
}

}  // namespace doorkit
