// The door's end hook, kept for the session that ends (session.h runs it).
#include "doorkit/end_hook.h"

#include <utility>

#include "doorkit/session/active_session.h"

namespace doorkit {
namespace {

EndHook& StoredHook() {
  static EndHook hook;
  return hook;
}

}  // namespace

void SetEndHook(EndHook hook) { StoredHook() = std::move(hook); }

EndHook TakeEndHook() { return std::exchange(StoredHook(), EndHook{}); }

const char* EndReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::kDoorExit: return "door exit";
    case EndReason::kSysopExit: return "sysop exit";
    case EndReason::kHangUp: return "hang-up";
    case EndReason::kTimeLimit: return "time limit";
    case EndReason::kKeyboardLimit: return "keyboard limit";
    case EndReason::kKitError: return "kit error";
  }
  return "kit error";
}

}  // namespace doorkit
