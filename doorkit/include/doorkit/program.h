// The program's run. RunProgram turns the kit's way out (program_exit.h)
// into the exit code. Any other exception (a board data file that cannot be
// read or written) ends the program with kRunTimeErrorExitCode: its message
// is appended to the error file with the date and time, the caller gets the
// kit's closing line, and standard error gets the message unless it is the
// caller's screen.
//
// A run-time error that meets a caller already gone (an ending signal came
// or the line hung up, as the kit's waits find it) ends the program as the
// kit's carrier lost (7), not 20: the board must see that the caller went,
// and the failure was most likely the caller's going or came while nobody
// was left to serve. The report is the kit's error 7 with the carrier's
// detail line, then the failure and its detail lines.
#ifndef DOORKIT_PROGRAM_H_
#define DOORKIT_PROGRAM_H_

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/exit_codes.h"
#include "doorkit/program_exit.h"

namespace doorkit {

using base::kRunTimeErrorExitCode;

// A run-time error whose report needs more than its one line: the detail
// lines go below it in the error file (in the kit's form, "      * ..."),
// so the first line stays what the program's sysops know.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(const std::string& what, std::vector<std::string> details)
      : std::runtime_error(what), details_(std::move(details)) {}
  const std::vector<std::string>& details() const { return details_; }

 private:
  std::vector<std::string> details_;
};

// Runs the door's body and returns the exit code for main().
int RunProgram(const std::function<void()>& body);

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_H_
