// Whether the program's end unwinds: inside RunProgram (program.h) on the
// door's own thread, EndProgram throws DoorExit back to RunProgram, so the
// door's destructors and stream flushes run before the exit code is given
// to main; elsewhere (a door that does not use RunProgram, another thread)
// the real program ends on the spot.
#ifndef DOORKIT_OS_UNWINDING_RUN_H_
#define DOORKIT_OS_UNWINDING_RUN_H_

namespace doorkit {

// Held by RunProgram for the run of the door's body on this thread.
class UnwindingRun {
 public:
  UnwindingRun();
  ~UnwindingRun();
  UnwindingRun(const UnwindingRun&) = delete;
  UnwindingRun& operator=(const UnwindingRun&) = delete;
};

}  // namespace doorkit

#endif  // DOORKIT_OS_UNWINDING_RUN_H_
