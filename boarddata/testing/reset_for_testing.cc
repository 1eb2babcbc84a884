// Test support for the units' module-level state.
#include "boarddata/testing/reset_for_testing.h"

#include "boarddata/file_io.h"
#include "boarddata/file_unit.h"

namespace boarddata {
namespace {

void (*sleep_hook)(int) = nullptr;

// nanosleep as the lock wait calls it, handed to the test's hook in
// milliseconds.
int HookedSleep(const timespec* wait, timespec* /*left*/) {
  sleep_hook(static_cast<int>(wait->tv_sec * 1000 + wait->tv_nsec / 1000000));
  return 0;
}

file_io::Syscalls hooked_sleep_syscalls;

}  // namespace

void ResetAllUnitsForTesting() {
  FileUnit::ResetAll();
  ResetFilePolicies();
}

void SetLockWaitSleepForTesting(void (*hook)(int milliseconds)) {
  sleep_hook = hook;
  if (hook == nullptr) {
    file_io::UseSyscalls(nullptr);
    return;
  }
  hooked_sleep_syscalls = file_io::RealSyscalls();
  hooked_sleep_syscalls.nanosleep = HookedSleep;
  file_io::UseSyscalls(&hooked_sleep_syscalls);
}

}  // namespace boarddata
