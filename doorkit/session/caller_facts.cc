// What the session knows of the caller as the session goes on: the time
// left and the caller's window.
#include "doorkit/session/session.h"

namespace doorkit {

int64_t Session::SecondsLeft() {
  const int64_t left_ms = limit_deadline_ms_ - clock().NowMs();
  return left_ms > 0 ? left_ms / 1000 : 0;
}

std::optional<WindowSize> Session::CallerWindow() {
  if (!line_) return std::nullopt;
  std::optional<WindowSize> window = line_->CallerWindow();
  return window ? window : board_window;
}

}  // namespace doorkit
