// Test support for the units' module-level state.
#include "boarddata/testing/reset_for_testing.h"

#include "boarddata/file_io.h"
#include "boarddata/file_unit.h"

namespace boarddata {

void ResetAllUnitsForTesting() {
  FileUnit::ResetAll();
  ResetFilePolicies();
}

void SetLockWaitSleepForTesting(void (*hook)(int milliseconds)) { file_io::UseSleep(hook); }

}  // namespace boarddata
