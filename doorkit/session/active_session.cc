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
  // The new Session is fully built before the assignment destroys the old one, so both exist
  // briefly.
  g_session = std::make_unique<Session>(CurrentPlatform());
  return *g_session;
}

// Harmless when no session exists; references from StartSession dangle afterwards.
void DiscardSession() { g_session.reset(); }

}  // namespace doorkit
