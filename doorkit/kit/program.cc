// The program's run: the door's body, its exit code, and the report of a run-time error.
#include "doorkit/program.h"

#include <exception>

#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/os/platform.h"
#include "doorkit/session/active_session.h"
#include "doorkit/visible_text.h"

namespace doorkit {
namespace {

// A board data file or list that could not be opened, read or written. The
// message names the operation, the path and the system's reason; it goes
// into the error file with the date and time, in the form of the doors' own
// lines, because with the caller on standard input and output standard
// error is the caller's screen. The caller gets the kit's closing line. The
// path comes from DOOR.CFG, so its control bytes are made visible in both.
void ReportRunTimeError(const std::string& what) {
  const std::string message = VisibleText(what);
  Session* session = ActiveSession();
  const std::tm now = session ? session->clock().LocalTime() : CurrentPlatform().clock->LocalTime();
  if (!ErrorFileName.empty()) {
    AppendToErrorFile(ErrorFileName, "Error " + std::to_string(kRunTimeErrorExitCode) + " - " + message + ". " +
                                         ErrorFileStamp(now) + CrLf);
  }
  if (session) session->EndAfterRunTimeError();
  // The screen is put back before the message, so the sysop can read it.
  DiscardSession();
  TellSysop((ProgramName.empty() ? "door" : ProgramName) + ": " + message);
}

}  // namespace

int RunProgram(const std::function<void()>& body) {
  try {
    body();
    DiscardSession();
    return 0;
  } catch (const DoorExit& exit) {
    DiscardSession();
    return exit.exit_code;
  } catch (const std::exception& error) {
    ReportRunTimeError(error.what());
    return kRunTimeErrorExitCode;
  }
}

}  // namespace doorkit
