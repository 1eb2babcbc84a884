// The second line under a door's own error line: what was looked for, the
// configuration file read, the node and the current directory, as the
// kit's fatal errors say where. Nodes that share a door directory share its
// error file; this line tells their entries apart. The error line itself
// stays exactly as it is.
#ifndef DOORCOMMON_ERROR_DETAIL_H_
#define DOORCOMMON_ERROR_DETAIL_H_

#include <string>
#include <string_view>

#include "boarddata/board_file_error.h"
#include "doorcommon/caller.h"
#include "doorcommon/install_checks.h"
#include "doorcommon/work_directories.h"

namespace doorcommon {

// "      * <what>; configuration /bbs/wren/NODE1.CFG, node 1, current
// directory /bbs/wren".
std::string ErrorDetail(std::string_view what);

// For a failed installation check: the full path of the file looked for,
// or the work directory's value.
std::string CheckFailureDetail(const InstallCheck& check, const WorkDirectories& directories);

// For a missing DOORS.TMP: THISNODE's value with /NWORK/DOORS.TMP.
std::string HandoffMissingDetail(const WorkDirectories& directories);

// For a record number in DOORS.TMP that names no user in USERS.DAT, or a
// DOORS.TMP too short (empty) to hold one.
std::string CallerNotOnFileDetail(const Caller& caller, const WorkDirectories& directories);

// For a close that failed after the door wrote the file: the system may
// not have stored the change (a network file system reports a lost write
// only at the close). `what_changed` names the record and whose it is:
// "      * The change to USERS.DAT record 2 (JO CALLER) may not have been
// stored: closing /bbs/main/MWORK/USERS.DAT failed: Input/output error;
// configuration ...".
std::string UnstoredChangeDetail(std::string_view what_changed, const boarddata::BoardFileError& failure);

}  // namespace doorcommon

#endif  // DOORCOMMON_ERROR_DETAIL_H_
