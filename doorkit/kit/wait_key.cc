// WaitKey: the session's key wait with a give-up time.
#include "doorkit/wait_key.h"

#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"

namespace doorkit {

std::optional<std::string> WaitKey(std::chrono::milliseconds timeout) {
  Session* active = ActiveSession();
  Session& session = active ? *active : StartSession();
  // At least one look at the line: a key typed already but not yet read is
  // waiting too.
  const int64_t ms = timeout.count() > 1 ? static_cast<int64_t>(timeout.count()) : 1;
  return session.WaitForKey(ms, "WaitKey SUB.");
}

}  // namespace doorkit
