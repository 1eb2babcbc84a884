// The program's way out. ExitDoor and the kit's fatal errors end the program
// by throwing DoorExit, which RunProgram turns into the exit code after the
// terminal is restored; any other exception (a board data file that cannot
// be read or written) ends it with kRunTimeErrorExitCode and its message on
// standard error.
#ifndef DOORKIT_PROGRAM_H_
#define DOORKIT_PROGRAM_H_

#include <functional>

namespace doorkit {

// Exit code of a run-time error outside the kit: a board data file that
// could not be opened, read or written. No door or kit code uses it.
inline constexpr int kRunTimeErrorExitCode = 20;

struct DoorExit {
  int exit_code;
};

// Runs the door's body and returns the exit code for main().
int RunProgram(const std::function<void()>& body);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_H_
