// How the program ends. ExitDoor and the kit's fatal errors run the door's
// end hook (end_hook.h), show the closing texts, restore the screens and then
// end the program through EndProgram, which throws DoorExit. Inside
// RunProgram (program.h) that unwinds the door's stack back to RunProgram,
// so the door's destructors and stream flushes run, and RunProgram returns
// the exit code for main; tests catch it the same way. Outside RunProgram
// (a door that calls the kit from a main of its own, or from another
// thread) the real program exits on the spot, with the C library's streams
// flushed but no destructors run.
#ifndef DOORKIT_PROGRAM_EXIT_H_
#define DOORKIT_PROGRAM_EXIT_H_

namespace doorkit {

// The kit's end, thrown back to RunProgram. A door that catches every
// exception (catch (...)) must let this one go on: rethrow it.
struct DoorExit {
  int exit_code;
};

// Ends the program with the exit code. The session must have been ended.
[[noreturn]] void EndProgram(int exit_code);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_EXIT_H_
