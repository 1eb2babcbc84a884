// Compiles: a module above the library reaches its face.
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
