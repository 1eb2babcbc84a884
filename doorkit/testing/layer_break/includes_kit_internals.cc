// A module above the kit that includes one of the kit's own headers. It must
// not compile: the test "KitFaceCompiles.internals" builds it and passes only
// when the compiler does not find doorkit/session/session.h, so that a change
// that puts the kit's internals back on the include path of the doors is
// seen, and a probe broken in any other way is not taken for a working check.
#include "doorkit/session/session.h"

int UsesTheSession(doorkit::Session& session) { return session.ansi ? 1 : 0; }
