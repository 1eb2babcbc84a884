// A module above the kit that includes one of the kit's own headers. It must
// not compile: the test "KitFaceCompiles.internals" builds it and expects the
// build to fail, so that a change that puts the kit's internals back on the
// include path of the doors is seen.
#include "doorkit/session/session.h"

int UsesTheSession(doorkit::Session& session) { return session.ansi ? 1 : 0; }
