// The program's run. RunProgram turns the kit's way out (program_exit.h)
// into the exit code. Any other exception (a board data file that cannot be
// read or written) ends the program with kRunTimeErrorExitCode: its message
// is appended to the error file with the date and time, the caller gets the
// kit's closing line, and standard error gets the message unless it is the
// caller's screen.
#ifndef DOORKIT_PROGRAM_H_
#define DOORKIT_PROGRAM_H_

#include <functional>

#include "base/exit_codes.h"
#include "doorkit/program_exit.h"

namespace doorkit {

using base::kRunTimeErrorExitCode;

// Runs the door's body and returns the exit code for main().
int RunProgram(const std::function<void()>& body);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_H_
