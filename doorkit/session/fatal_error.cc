// The kit's fatal errors: the report in the error file, the message on the
// caller's screen, the pause, and the program's end with the error's number.
// Also the error file's notes on a caller's line whose settings do not fit.

#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"
#include "doorkit/kit_errors.h"
#include "doorkit/os/console_io.h"
#include "doorkit/program_exit.h"
#include "doorkit/program_names.h"
#include "doorkit/session/session.h"
#include "doorkit/visible_text.h"

namespace doorkit {

void Session::CarrierLost(std::string_view part, const std::string& detail, const std::string& also) {
  CarrierLost(part, detail, also.empty() ? std::vector<std::string>{} : std::vector<std::string>{also});
}

void Session::CarrierLost(std::string_view part, const std::string& detail, const std::vector<std::string>& also) {
  output_lost_ = true;
  std::vector<std::string> details{detail};
  details.insert(details.end(), also.begin(), also.end());
  Fatal(KitError::kCarrierLost, part, details);
}

void Session::EndIfCallerGone(std::string_view failure, const std::vector<std::string>& failure_details) {
  // The kit's one notion of a caller gone, the one its waits end on.
  if (!CallerGone()) return;
  const int signal_number = PendingSignal();
  std::vector<std::string> also{"      * A board file failed meanwhile: " + std::string(failure) + "."};
  also.insert(also.end(), failure_details.begin(), failure_details.end());
  CarrierLost("DoorKit SUB.", signal_number != 0 ? SignalReceivedDetail(signal_number) : kHungUpDetail, also);
}

EndReason Session::EndReasonFor(KitError error) {
  switch (error) {
    case KitError::kCarrierLost: return EndReason::kHangUp;
    case KitError::kOutOfTime:
      return clock().NowMs() >= limit_deadline_ms_ ? EndReason::kTimeLimit : EndReason::kKeyboardLimit;
    case KitError::kFileRetriesSpent:
    case KitError::kDropFileMissing:
    case KitError::kConfigMissing:
    case KitError::kHelpFileMissing:
    case KitError::kScreenMissing:
    case KitError::kNotPlainText: break;
  }
  return EndReason::kKitError;
}

void Session::Fatal(KitError error, std::string_view part, const std::vector<std::string>& details,
                    std::string_view caller_line) {
  const int number = ExitCodeOf(error);
  // The detail lines and the context line quote outside text (names, paths,
  // DOOR.CFG's values, the DEBUG report); made visible, each stays one line
  // and sends nothing to the terminal of a sysop who reads the file.
  const auto report = [&] {
    std::string log = "Error # " + std::to_string(number) + " occured within the " + std::string(part) + CrLf;
    for (const std::string& line : details) log += QuotedText(line) + CrLf;
    log += VisibleText(ReportContextLine()) + CrLf;
    AppendToErrorFile(ErrorFileName, log);
  };
  // A kit error inside the end hook is written down and ends the hook; the
  // session goes on ending as it was.
  if (in_end_hook_) {
    report();
    throw EndHookCut{};
  }
  if (in_fatal_) EndProgram(number);  // a failure while reporting one
  RunEndHook(EndReasonFor(error), number);
  in_fatal_ = true;
  // The report's lines on the caller's screen get a short chance only.
  StartClosing();
  report();

  // With the caller gone there is nobody to read the message or wait for.
  if (!output_lost_) {
    SetColour(7);
    Send(CrLf);
    if (!caller_line.empty()) Send(std::string(caller_line) + CrLf);
    Send("Check " + ErrorFileName + " for more details on error that has occured." + CrLf);
    Send("Returning to the " + BbsName() + CrLf);
    if (!output_lost_ && !output_was_stuck_) SleepWatching(kFatalPauseMs);
  }
  End();
  EndProgram(number);
}

std::string Session::PlaceText() const {
  if (command_line.mode != StartMode::kBoard) return "local session";
  if (node) return "node " + std::to_string(*node);
  return from_drop_file ? "no node in the drop file" : "no drop file";
}

void Session::NoteAboutLine(const std::string& note) {
  for (const std::string& written : line_notes_) {
    if (written == note) return;
  }
  line_notes_.push_back(note);
  AppendToErrorFile(ErrorFileName, std::string(kLineNoteHeading) + CrLf + QuotedText("      * " + note) + CrLf +
                                       VisibleText(ReportContextLine()) + CrLf);
}

std::string Session::ReportContextLine() {
  const std::string where = PlaceText();
  // The name is the drop file's line: quoted only up to the limit.
  const std::string who = caller_name.empty() ? "caller not known yet" : "caller " + QuotedText(caller_name);
  return "  At " + ErrorFileStamp(clock().LocalTime()) + ", " + where + ", " + who;
}

void Session::EndAfterRunTimeError() {
  // Nothing more is reported from here, also when the closing line fails.
  in_fatal_ = true;
  ShowClosingLine();
  End();
}

}  // namespace doorkit
