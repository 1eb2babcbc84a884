// The same module's view of the kit's face: this one compiles, so the test
// beside it fails only for the internal header.
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"

int UsesTheFace() { return doorkit::Ansi(); }
