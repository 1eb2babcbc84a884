// The warning that the caller's time is nearly spent: "2 minutes left" on a
// line of its own, once for each of the minutes the door chose, shown by
// the key waits (which wake for it while the caller idles). Off unless the
// door turns it on, so a door that never asks sees no change.
#include <algorithm>
#include <functional>
#include <utility>

#include "doorkit/dos_text.h"
#include "doorkit/session/session.h"

namespace doorkit {
namespace {

// The warning's colour (yellow), as the kit's other notes to the caller
// stand out from the door's text.
constexpr int kWarningColour = 14;
constexpr int64_t kMsPerMinute = 60000;

}  // namespace

void Session::SetTimeWarnings(std::vector<int> minutes_left) {
  std::erase_if(minutes_left, [](int minutes) { return minutes <= 0; });
  std::sort(minutes_left.begin(), minutes_left.end(), std::greater<>());
  minutes_left.erase(std::unique(minutes_left.begin(), minutes_left.end()), minutes_left.end());
  // A time already passed when the warnings are set is not warned of
  // afterwards: only the ones still ahead.
  const int64_t left_ms = limit_deadline_ms_ - clock().NowMs();
  std::erase_if(minutes_left, [left_ms](int minutes) { return minutes * kMsPerMinute >= left_ms; });
  time_warnings_ = std::move(minutes_left);
}

int64_t Session::NextTimeWarningMs() const {
  if (time_warnings_.empty()) return kNoDeadline;
  return limit_deadline_ms_ - time_warnings_.front() * kMsPerMinute;
}

void Session::WarnOfTime() {
  const int64_t now = clock().NowMs();
  bool due = false;
  // Every mark passed at once (a long computation between waits) gives one
  // warning, of the time that is left.
  while (!time_warnings_.empty() && now >= NextTimeWarningMs()) {
    time_warnings_.erase(time_warnings_.begin());
    due = true;
  }
  if (!due || now >= limit_deadline_ms_) return;
  const int64_t minutes = (limit_deadline_ms_ - now + kMsPerMinute - 1) / kMsPerMinute;
  const int previous_colour = colour_in_effect_;
  Send(CrLf);
  SetColour(kWarningColour);
  Send(std::to_string(minutes) + (minutes == 1 ? " minute left" : " minutes left"));
  if (previous_colour >= 0) SetColour(previous_colour);
  Send(CrLf);
  ++time_warnings_shown_;
}

}  // namespace doorkit
