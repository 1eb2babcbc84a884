// Test support: puts every file unit back to its program-start state, so test
// cases do not see each other's open files or record buffers, and lets a test
// run the lock wait without sleeping.
#ifndef BOARDDATA_TESTING_RESET_FOR_TESTING_H_
#define BOARDDATA_TESTING_RESET_FOR_TESTING_H_

namespace boarddata {

// Closes every unit's slot (without reporting anything) and zeroes every
// record and entry buffer; removes the notice sink and the lock-wait hook,
// and keeps no file as found. WorkDir is left as it is.
void ResetAllUnitsForTesting();

// Replaces the 10 ms sleeps of the lock wait by a call of `hook`; nullptr
// puts the real sleep back.
void SetLockWaitSleepForTesting(void (*hook)(int milliseconds));

}  // namespace boarddata

#endif  // BOARDDATA_TESTING_RESET_FOR_TESTING_H_
