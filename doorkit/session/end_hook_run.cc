// The door's end hook run as the session ends: once, before the closing
// texts, with the kit's waits and output inside it bounded by kEndHookTime
// on the kit's clock, and nothing sent to a caller who has gone.
#include <exception>

#include "doorkit/file_names.h"
#include "doorkit/program_exit.h"
#include "doorkit/program_names.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/run_time_error_line.h"
#include "doorkit/session/session.h"

namespace doorkit {

void Session::RunEndHook(EndReason reason, int exit_code) {
  if (end_hook_ran_ || !end_hook_armed) return;
  end_hook_ran_ = true;
  EndHook hook = TakeEndHook();
  if (!hook) return;
  // A caller gone is not written to again, and is not waited for.
  if (reason == EndReason::kHangUp || CallerGone()) output_lost_ = true;
  in_end_hook_ = true;
  end_hook_until_ms_ = clock().NowMs() + kEndHookTime.count();
  // Output the line does not take within the hook's time is dropped, as the
  // closing texts' is; the closing texts then get their own time.
  const int64_t closing_before = closing_until_ms_;
  closing_until_ms_ = std::min(closing_until_ms_, end_hook_until_ms_);
  std::string failure;
  try {
    hook(SessionEnd{reason, exit_code});
  } catch (const EndHookCut&) {
  } catch (const DoorExit&) {
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "an exception that is not a std::exception";
  }
  in_end_hook_ = false;
  end_hook_until_ms_ = kNoDeadline;
  closing_until_ms_ = closing_before;
  output_stopped_ = false;
  if (!failure.empty() && !ErrorFileName.empty()) {
    AppendToErrorFile(ErrorFileName, RunTimeErrorLine("The end hook failed: " + failure, clock().LocalTime()));
  }
}

}  // namespace doorkit
