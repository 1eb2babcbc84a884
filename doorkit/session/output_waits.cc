// Output the caller's line (or the local view) does not take at once. The
// bytes go out a piece at a time, each only as far as the line takes it
// without waiting; for the rest the session sleeps in its one wait, on room
// to write together with the line's hang-up, the ending signals and the
// deadlines, so a caller who stops reading cannot hold the door: one SIGHUP
// ends it, a hang-up is carrier lost, and the time limit and the keyboard
// limit (counted from the last key or the last byte the line took) end it as
// they do at the menu. Nothing is queued meanwhile: the kit hands a channel
// one piece at a time, and a wrapper holds at most its conversion of it.
#include <algorithm>

#include "doorkit/os/console_io.h"
#include "doorkit/session/session.h"

namespace doorkit {

void Session::StartClosing() {
  if (closing_until_ms_ == kNoDeadline) closing_until_ms_ = clock().NowMs() + kClosingOutputMs;
}

Session::PutResult Session::PutBytes(Channel& channel, std::string_view bytes, int64_t stall_ms) {
  const bool to_caller = &channel == Caller();
  int64_t stall_until = stall_ms == kNoDeadline ? kNoDeadline : clock().NowMs() + stall_ms;
  while (!bytes.empty() || channel.HeldOutput() > 0) {
    const std::string_view piece = bytes.substr(0, kOutputPieceBytes);
    const size_t held_before = channel.HeldOutput();
    const int64_t taken = channel.WriteSome(piece);
    if (taken < 0) return PutResult::kGone;
    bytes.remove_prefix(static_cast<size_t>(taken));
    // The line itself took bytes: a wrapper passed on what it held, or
    // what it was given went through whole.
    const size_t held_after = channel.HeldOutput();
    if (held_after < held_before || (taken > 0 && held_after == 0)) {
      if (to_caller) last_output_ms_ = clock().NowMs();
      if (stall_ms != kNoDeadline) stall_until = clock().NowMs() + stall_ms;
    }
    // All of it taken and passed on: the next piece, without a wait.
    if (taken > 0 && static_cast<size_t>(taken) == piece.size() && held_after == 0) continue;
    // A channel with nothing to wait on that takes nothing is no line.
    if (channel.OutputFd() < 0) return PutResult::kGone;
    if (!WaitForRoom(channel, stall_until)) return PutResult::kStopped;
  }
  return PutResult::kDone;
}

bool Session::WaitForRoom(Channel& channel, int64_t stall_until_ms) {
  if (PendingSignal() != 0) return false;
  Channel* caller = Caller();
  const int64_t now = clock().NowMs();
  // The keyboard limit: a caller who neither types nor reads.
  const int64_t idle_until = std::max(last_key_ms_, last_output_ms_) + keyboard_limit_ms_;
  // Inside the end hook the limits are spent or beside the point: the
  // hook's own time (closing_until_ms_ meanwhile) bounds the wait.
  const int64_t stop_at = in_end_hook_ ? std::min(closing_until_ms_, stall_until_ms)
                                       : std::min({limit_deadline_ms_, idle_until, closing_until_ms_, stall_until_ms});
  if (now >= stop_at) return false;
  int64_t until = stop_at;
  if (caller->HangUpMustBeAsked()) {
    if (caller->HungUp()) return false;
    until = std::min(until, now + kCarrierCheckMs);
  }
  InputPoller::Watch watches[2] = {{channel.OutputFd(), false, true}, {caller->PollFd(), false, false}};
  const int count = caller->PollFd() >= 0 ? 2 : 1;
  const int ready = platform_.poller->Wait(watches, count, until == kNoDeadline ? -1 : until - now);
  if (ready < 0) return false;  // an ending signal
  // Room, or a hang-up that the next write or the caller's line tells.
  if ((ready & 2) != 0 && caller->HungUp()) return false;
  // A carrier that has to be asked for is asked as the wait ends.
  return !(caller->HangUpMustBeAsked() && caller->HungUp());
}

void Session::EndForStoppedOutput(std::string_view part) {
  output_stopped_ = false;
  // Whatever ends the door now, the caller is not reading: its closing
  // texts get their short chance, but no pause waits for them to be read.
  // A pty with a full buffer still takes their short lines at once, so
  // that the texts went out says nothing.
  output_was_stuck_ = true;
  CheckSignal(part);
  if (Caller()->HungUp()) CarrierLost(part, kHungUpDetail);
  CheckTime(part);
  // A stop none of these explains: nothing more can be shown.
  output_lost_ = true;
}

}  // namespace doorkit
