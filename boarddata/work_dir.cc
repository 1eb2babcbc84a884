// The library's work directory, empty until the caller sets it.
#include "boarddata/work_dir.h"

namespace boarddata {

std::string WorkDir;

}  // namespace boarddata
