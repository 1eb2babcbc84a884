// How the program ends. ExitDoor and the kit's fatal errors restore the
// screens and then end the program through EndProgram: the real program
// exits on the spot, and under test (a platform that does not own the
// process) EndProgram throws DoorExit, which RunProgram (program.h) or a test
// turns into the exit code.
//
// Exiting without throwing also keeps a door's start quick: in a static
// program the first exception thrown makes the unwinder sort every frame
// description, which costs more than the rest of a whole run.
#ifndef DOORKIT_PROGRAM_EXIT_H_
#define DOORKIT_PROGRAM_EXIT_H_

namespace doorkit {

struct DoorExit {
  int exit_code;
};

// Ends the program with the exit code. The session must have been ended.
[[noreturn]] void EndProgram(int exit_code);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_EXIT_H_
