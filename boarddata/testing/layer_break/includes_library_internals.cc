// Must not compile: the record-file engine is the library's own.
#include "boarddata/record_file.h"
