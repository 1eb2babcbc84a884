// The program's way out. ExitDoor and the kit's fatal errors restore the
// screens and then end the program through EndProgram: the real program
// exits on the spot, and under test (a platform that does not own the
// process) EndProgram throws DoorExit, which RunProgram or a test turns into
// the exit code. Any other exception (a board data file that cannot be read
// or written) ends the program with kRunTimeErrorExitCode and its message on
// standard error.
//
// Exiting without throwing also keeps a door's start quick: in a static
// program the first exception thrown makes the unwinder sort every frame
// description, which costs more than the rest of a whole run.
#ifndef DOORKIT_PROGRAM_H_
#define DOORKIT_PROGRAM_H_

#include <functional>

#include "base/exit_codes.h"

namespace doorkit {

using base::kRunTimeErrorExitCode;

struct DoorExit {
  int exit_code;
};

// Ends the program with the exit code. The session must have been ended.
[[noreturn]] void EndProgram(int exit_code);

// Runs the door's body and returns the exit code for main().
int RunProgram(const std::function<void()>& body);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_H_
