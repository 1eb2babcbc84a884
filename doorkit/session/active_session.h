// The one session of the program: DoorInit starts it, the kit's operations
// use it, and the program's end (or a test) discards it.
#ifndef DOORKIT_ACTIVE_SESSION_H_
#define DOORKIT_ACTIVE_SESSION_H_

#include "doorkit/end_hook.h"
#include "doorkit/session/session.h"

namespace doorkit {

// The session DoorInit started, or nullptr.
Session* ActiveSession();
// A new session on the current platform, replacing any before it.
Session& StartSession();
// The session a kit operation works on: the active one, or a new one for
// an operation called before DoorInit.
Session& SessionForOperation();

// Ends and forgets the session; for tests and the program's last step.
void DiscardSession();

// The door's end hook, taken out of its place: it runs once (end_hook.cc).
EndHook TakeEndHook();

}  // namespace doorkit

#endif  // DOORKIT_ACTIVE_SESSION_H_
