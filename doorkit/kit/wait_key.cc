// WaitKey: the session's key wait with a give-up time.
#include "doorkit/wait_key.h"

#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"

namespace doorkit {

std::optional<std::string> WaitKey(std::chrono::milliseconds timeout) {
  Session& session = SessionForOperation();
  // At least one look at the line: a key typed already but not yet read is
  // waiting too.
  const int64_t ms = timeout.count() > 1 ? static_cast<int64_t>(timeout.count()) : 1;
  return session.WaitForKey(ms, "WaitKey SUB.");
}

std::optional<KeyEvent> ReadKeyEvent() {
  Session& session = SessionForOperation();
  const std::optional<std::string> key = session.NextKey("ReadKeyEvent SUB.");
  return key ? KeyEventOf(*key) : std::nullopt;
}

std::optional<KeyEvent> WaitKeyEvent(std::chrono::milliseconds timeout) {
  Session& session = SessionForOperation();
  const int64_t ms = timeout.count() > 1 ? static_cast<int64_t>(timeout.count()) : 1;
  const std::optional<std::string> key = session.WaitForKey(ms, "WaitKeyEvent SUB.");
  return key ? KeyEventOf(*key) : std::nullopt;
}

}  // namespace doorkit
