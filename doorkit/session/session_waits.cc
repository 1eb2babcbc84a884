// The session's deadline loop: waiting for a key while the time limit, the
// keyboard limit, the caller's line and the ending signals are watched, and
// the kit's pauses and pages, which watch the same things.
#include <algorithm>

#include "doorkit/kit_errors.h"
#include "doorkit/line/caller_terminal.h"
#include "doorkit/os/console_io.h"
#include "doorkit/session/session.h"

namespace doorkit {

std::string Session::SignalReceivedDetail(int signal_number) {
  return std::string("      * Carrier lost: ") + SignalName(signal_number) + " received.";
}

void Session::CheckSignal(std::string_view part, const std::string& also) {
  if (int signal_number = PendingSignal()) CarrierLost(part, SignalReceivedDetail(signal_number), also);
}

void Session::CheckLine(std::string_view part, const std::string& also) {
  if (Caller()->HungUp()) CarrierLost(part, kHungUpDetail, also);
}

void Session::CheckTime(std::string_view part) {
  const int64_t now = clock().NowMs();
  if (now >= limit_deadline_ms_ || now - last_key_ms_ >= keyboard_limit_ms_) {
    Fatal(KitError::kOutOfTime, part, {"      * Time limit exceeded!"}, "Time limit exceeded!");
  }
}

// Like an event loop's timers: the wait sleeps until the nearest of the
// deadlines, and input wakes it before that. Nothing wakes it only to look
// around, but a serial line's carrier, which has no other way to tell.
int64_t Session::NextWakeMs(int64_t give_up_ms) {
  int64_t until = std::min({give_up_ms, limit_deadline_ms_, last_key_ms_ + keyboard_limit_ms_});
  // The status line's minutes are kept current while the caller idles.
  until = std::min(until, NextStatusRefreshMs());
  until = std::min(until, NextTimeWarningMs());
  for (const KeySource& source : sources_) {
    if (source.partial_since_ms >= 0) until = std::min(until, source.partial_since_ms + kEscapeWaitMs);
  }
  if (own_line_ && own_line_->HangUpMustBeAsked()) until = std::min(until, clock().NowMs() + kCarrierCheckMs);
  return until;
}

std::optional<std::string> Session::DecodedKey() {
  const int64_t now = clock().NowMs();
  for (KeySource& source : sources_) {
    if (auto key = source.decoder.Next(true)) return TakeKey(source, *key);
    if (!source.decoder.HasPartial()) {
      source.partial_since_ms = -1;
      continue;
    }
    if (source.partial_since_ms < 0) source.partial_since_ms = now;
    if (now - source.partial_since_ms >= kEscapeWaitMs) {
      if (auto key = source.decoder.Next(false)) return TakeKey(source, *key);
    }
  }
  return std::nullopt;
}

std::optional<std::string> Session::EndHookWaitRound(int64_t give_up_ms, std::string_view part, bool* input_came) {
  // Nothing ends the program here, and a caller gone types nothing more.
  if (output_lost_ || CallerGone()) {
    output_lost_ = true;
    return std::nullopt;
  }
  if (auto key = DecodedKey()) return key;
  const int64_t now = clock().NowMs();
  const int64_t until = std::min(give_up_ms, end_hook_until_ms_);
  if (now >= until) return std::nullopt;
  const bool read = ReadKeys(until - now, part);
  if (input_came) *input_came = read;
  return DecodedKey();
}

std::optional<std::string> Session::WaitRound(int64_t give_up_ms, std::string_view part, bool* input_came) {
  if (input_came) *input_came = false;
  if (in_end_hook_) return EndHookWaitRound(give_up_ms, part, input_came);
  CheckSignal(part);
  if (own_line_) CheckLine(part);
  CheckTime(part);
  WarnOfTime();
  if (auto key = DecodedKey()) return key;
  AskConsoleRows();  // a resized terminal gains or loses the status line
  RefreshStatusLine();
  const int64_t now = clock().NowMs();
  if (now >= give_up_ms) return std::nullopt;
  const int64_t until = NextWakeMs(give_up_ms);
  const bool read = ReadKeys(until == kNoDeadline ? -1 : std::max<int64_t>(0, until - now), part);
  if (input_came) *input_came = read;
  // A signal that cut the sleep short ends the door now, not a round later.
  CheckSignal(part);
  return DecodedKey();
}

std::optional<std::string> Session::WaitForKey(int64_t max_wait_ms, std::string_view part) {
  const int64_t give_up = EndHookCapMs(max_wait_ms < 0 ? kNoDeadline : clock().NowMs() + max_wait_ms);
  for (;;) {
    if (auto key = WaitRound(give_up, part)) return key;
    if (in_end_hook_ && output_lost_) return std::nullopt;  // nobody left to type
    // Out of time: one more round makes the checks and finds no more time
    // to sleep, so a wait never ends past a limit unnoticed.
    if (clock().NowMs() >= give_up) return WaitRound(give_up, part);
  }
}

std::optional<std::string> Session::NextKey(std::string_view part) {
  // Input that is not yet a whole key (the start of an escape sequence, a
  // telnet command) is no reason to return: sleep on to the next thing.
  for (bool input_came = true; input_came;) {
    if (auto key = WaitRound(kNoDeadline, part, &input_came)) return key;
  }
  return std::nullopt;
}

void Session::PressAnyKey(std::string_view part) {
  static const std::string kPrompt = "Press any key to continue: ";
  // The kit's own colour: the text before may have left black on black
  // (the doors' spacing lines), which would hide the prompt.
  SetColour(kPromptColour);
  Send(kPrompt);
  WaitForKey(-1, part);
  Send("\r" + std::string(kPrompt.size(), ' ') + "\r");
}

void Session::SendPaged(std::string_view caller_text, std::string_view part) {
  std::optional<WindowSize> window = CallerWindow();
  // With no line the caller reads the local view, a 25-row screen painted
  // from the terminal's top row: on a terminal with fewer rows its lower
  // rows are never seen, so a page holds the terminal's rows less two and
  // each page after the first starts on a cleared screen.
  bool clear_each_page = false;
  if (!line_ && view_ && !console_lost_) {
    if (console_rows_ < 0) AskConsoleRows();
    if (console_rows_ > 0 && console_rows_ < TerminalView::kRows) {
      window = WindowSize{console_rows_, TerminalView::kColumns};
      clear_each_page = true;
    }
  }
  const int page_lines = PageLinesFor(window);
  int lines = 0;
  size_t start = 0;
  while (start < caller_text.size()) {
    size_t end = caller_text.find('\n', start);
    end = end == std::string_view::npos ? caller_text.size() : end + 1;
    Send(caller_text.substr(start, end - start));
    start = end;
    if (++lines == page_lines && start < caller_text.size()) {
      PressAnyKey(part);
      if (clear_each_page) Send("\x1b[2J\x1b[H");
      lines = 0;
    }
  }
}

bool Session::CallerGone() { return PendingSignal() != 0 || Caller()->HungUp(); }

bool Session::SleepWatching(int64_t ms) {
  Channel* caller = Caller();
  const InputPoller::Watch hang_up{caller->PollFd(), false};
  if (in_end_hook_ && output_lost_) return false;  // nobody left to pause for
  const int64_t until = EndHookCapMs(clock().NowMs() + ms);
  for (int64_t now = clock().NowMs(); now < until; now = clock().NowMs()) {
    if (CallerGone()) return false;
    AskConsoleRows();
    RefreshStatusLine();
    int64_t step = caller->HangUpMustBeAsked() ? std::min(until - now, kCarrierCheckMs) : until - now;
    step = std::min(step, std::max<int64_t>(1, NextStatusRefreshMs() - now));
    const int ready = platform_.poller->Wait(&hang_up, 1, step);
    if (ready < 0) return false;  // an ending signal
    if (ready > 0) {
      if (caller->HungUp()) return false;
      // Something the channel does not count as its end: sleep the step
      // out rather than wake again at once.
      clock().SleepMs(std::min(step, until - clock().NowMs()));
    }
  }
  return !CallerGone();
}

void Session::PauseWatchingLimits(int64_t ms, std::string_view part, std::string_view waiting_for) {
  PauseMs(ms, part, waiting_for);
  if (!in_end_hook_) CheckTime(part);
}

void Session::Pause(int64_t seconds, std::string_view part) { PauseMs(seconds * 1000, part); }

void Session::PauseMs(int64_t ms, std::string_view part, std::string_view waiting_for) {
  if (!SleepWatching(ms) && !in_end_hook_) {
    const std::string also = waiting_for.empty() ? "" : "      * Waiting for " + std::string(waiting_for) + ".";
    CheckSignal(part, also);
    CheckLine(part, also);
  }
}

}  // namespace doorkit
