// The program's run: the door's body, its exit code, and the report of a run-time error.
#include "doorkit/program.h"

#include <exception>

#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/os/platform.h"
#include "doorkit/os/unwinding_run.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/run_time_error_line.h"
#include "doorkit/visible_text.h"

namespace doorkit {
namespace {

// A board data file or list that could not be opened, read or written. The
// message names the operation, the path and the system's reason; it goes
// into the error file with the date and time, in the form of the doors' own
// lines, because with the caller on standard input and output standard
// error is the caller's screen. The door's detail lines, if any, follow it.
// The caller gets the kit's closing line. The path comes from DOOR.CFG, so
// its control bytes are made visible in both.
//
// A caller already gone makes it the kit's carrier lost instead
// (Session::EndIfCallerGone), which ends the program from here.
void ReportRunTimeError(const std::string& what, const std::vector<std::string>& details) {
  Session* session = ActiveSession();
  if (session) session->EndIfCallerGone(what, details);
  const std::tm now = session ? session->clock().LocalTime() : CurrentPlatform().clock->LocalTime();
  if (!ErrorFileName.empty()) {
    std::string lines = RunTimeErrorLine(what, now);
    for (const std::string& detail : details) lines += QuotedText(detail) + CrLf;
    AppendToErrorFile(ErrorFileName, lines);
  }
  if (session) session->EndAfterRunTimeError();
  // The screen is put back before the message, so the sysop can read it.
  DiscardSession();
  const std::string program = ProgramName.empty() ? "door" : ProgramName;
  TellSysop(program + ": " + QuotedText(what));
  for (const std::string& detail : details) {
    const size_t text = detail.find_first_not_of(' ');
    TellSysop(program + ": " + QuotedText(text == std::string::npos ? detail : detail.substr(text)));
  }
}

// The exit code for a run-time error: 20, or the kit's own when the report
// ended the program another way (a caller gone: 7).
int EndForRunTimeError(const std::string& what, const std::vector<std::string>& details) {
  try {
    ReportRunTimeError(what, details);
  } catch (const DoorExit& exit) {
    DiscardSession();
    return exit.exit_code;
  }
  return kRunTimeErrorExitCode;
}

// What is said of something thrown that is no std::exception, and so has
// no text of its own.
constexpr char kUnknownFailure[] =
    "the door stopped on an unexpected error of an unknown kind (something thrown that is no std::exception)";

// Once the body is left the end hook is let go: what it refers to (the
// body's own objects) is gone, and the run-time error's end below must not
// call it.
struct ForgetEndHook {
  ~ForgetEndHook() { TakeEndHook(); }
};

void RunBody(const std::function<void()>& body) {
  const ForgetEndHook forget;
  body();
}

}  // namespace

int RunProgram(const std::function<void()>& body) {
  // The kit's ends throw DoorExit back to here rather than end the process,
  // so the body's destructors run on every end the kit makes.
  const UnwindingRun unwinding;
  try {
    RunBody(body);
    DiscardSession();
    return 0;
  } catch (const DoorExit& exit) {
    DiscardSession();
    return exit.exit_code;
  } catch (const RunTimeError& error) {
    return EndForRunTimeError(error.what(), error.details());
  } catch (const std::exception& error) {
    return EndForRunTimeError(error.what(), {});
  } catch (...) {
    // A door's code may throw anything; the terminal is still put back and
    // the sysop still gets a line, if one that cannot say more.
    return EndForRunTimeError(kUnknownFailure, {});
  }
}

}  // namespace doorkit
