// The error file's line for a run-time error.
#include "doorkit/session/run_time_error_line.h"

#include "base/exit_codes.h"
#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"
#include "doorkit/visible_text.h"

namespace doorkit {

std::string RunTimeErrorLine(std::string_view message, const std::tm& when) {
  return "Error " + std::to_string(base::kRunTimeErrorExitCode) + " - " + QuotedText(message) + ". " +
         ErrorFileStamp(when) + CrLf;
}

}  // namespace doorkit
