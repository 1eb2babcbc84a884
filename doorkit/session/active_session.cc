// The program's one session.
#include "doorkit/session/active_session.h"

#include <memory>

#include "doorkit/os/platform.h"

namespace doorkit {
namespace {

std::unique_ptr<Session> g_session;

}  // namespace

Session* ActiveSession() { return g_session.get(); }

Session& StartSession() {
  // The new session is fully built before the assignment destroys the old one, so references to
  // the old one dangle afterwards.
  g_session = std::make_unique<Session>(CurrentPlatform());
  return *g_session;
}

Session& SessionForOperation() {
  Session* session = ActiveSession();
  return session ? *session : StartSession();
}

// Does nothing without a session; a later SessionForOperation starts a fresh one.
void DiscardSession() { g_session.reset(); }

}  // namespace doorkit
