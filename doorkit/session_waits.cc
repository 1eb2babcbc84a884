// The session's deadline loop: waiting for a key while the time limit, the
// keyboard limit, the caller's line and the ending signals are watched, and
// the kit's pauses and pages, which watch the same things.
#include <algorithm>
#include <limits>

#include "doorkit/caller_terminal.h"
#include "doorkit/console_io.h"
#include "doorkit/session.h"

namespace doorkit {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

}  // namespace

void Session::CheckSignal(std::string_view part) {
  if (int signal_number = PendingSignal()) {
    CarrierLost(part, std::string("      * Carrier lost: ") + SignalName(signal_number) + " received.");
  }
}

void Session::CheckLine(std::string_view part) {
  Channel* caller = line_ ? line_ : platform_.console;
  if (caller->HungUp()) CarrierLost(part, "      * Carrier lost: the line has hung up.");
}

void Session::CheckTime(std::string_view part) {
  const int64_t now = clock().NowMs();
  if (now >= limit_deadline_ms_ || now - last_key_ms_ >= keyboard_limit_ms_) {
    Fatal(3, part, {"      * Time limit exceeded!"}, "Time limit exceeded!");
  }
}

std::optional<std::string> Session::WaitForKey(int64_t max_wait_ms, std::string_view part) {
  const int64_t give_up = max_wait_ms < 0 ? kNever : clock().NowMs() + max_wait_ms;
  for (;;) {
    CheckSignal(part);
    if (own_line_) CheckLine(part);
    CheckTime(part);
    const int64_t now = clock().NowMs();
    int64_t until = std::min({give_up, limit_deadline_ms_, last_key_ms_ + keyboard_limit_ms_});
    for (KeySource& source : sources_) {
      if (auto key = source.decoder.Next(true)) return TakeKey(source, *key);
      if (!source.decoder.HasPartial()) continue;
      if (source.partial_since_ms < 0) source.partial_since_ms = now;
      if (now - source.partial_since_ms >= kEscapeWaitMs) {
        if (auto key = source.decoder.Next(false)) return TakeKey(source, *key);
      }
      until = std::min(until, source.partial_since_ms + kEscapeWaitMs);
    }
    if (now >= give_up) return std::nullopt;

    // A socket or serial port is looked at for carrier every second; a
    // hang-up on standard input and output ends the wait by itself.
    if (own_line_) until = std::min(until, now + kCarrierCheckMs);
    ReadKeys(until == kNever ? -1 : std::max<int64_t>(0, until - now), part);
  }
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
  std::optional<WindowSize> window = line_ ? line_->CallerWindow() : std::nullopt;
  if (!window && line_) window = board_window;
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
      lines = 0;
    }
  }
}

bool Session::CallerGone() {
  if (PendingSignal() != 0) return true;
  Channel* caller = line_ ? line_ : platform_.console;
  return caller->HungUp();
}

bool Session::SleepWatching(int64_t ms) {
  const int64_t until = clock().NowMs() + ms;
  for (int64_t now = clock().NowMs(); now < until; now = clock().NowMs()) {
    if (CallerGone()) return false;
    clock().SleepMs(std::min(until - now, kCarrierCheckMs));
  }
  return !CallerGone();
}

void Session::Pause(int64_t seconds, std::string_view part) { PauseMs(seconds * 1000, part); }

void Session::PauseMs(int64_t ms, std::string_view part) {
  if (!SleepWatching(ms)) {
    CheckSignal(part);
    CheckLine(part);
  }
}

}  // namespace doorkit
