// The library's work directory: the board directory every file path starts
// from. The caller sets it before each group of calls (the main node's
// directory for the board files, this node's directory for DOORS.TMP); the
// library only reads it and uses it exactly as given.
#ifndef BOARDDATA_WORK_DIR_H_
#define BOARDDATA_WORK_DIR_H_

#include <string>

namespace boarddata {

extern std::string WorkDir;

}  // namespace boarddata

#endif  // BOARDDATA_WORK_DIR_H_
