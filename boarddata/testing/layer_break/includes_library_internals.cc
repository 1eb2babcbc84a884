// Must not compile: the record-file engine is the library's own. The test
// "LibraryFaceCompiles.internals" passes only when the compiler does not find
// boarddata/record_file.h; any other failure fails it.
#include "boarddata/record_file.h"
