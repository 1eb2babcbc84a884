// What a user other than the one running wrnboard may do with a file: the
// board runs the doors as its own user, and `wrnboard check` is often run
// as root, who may do anything. Worked out from the permission bits, the
// owner and the group of each entry, as the kernel does for that user.
#ifndef TOOLS_USER_ACCESS_H_
#define TOOLS_USER_ACCESS_H_

#include <optional>
#include <string>

#include "fileseam/file_system.h"
#include "tools/accounts.h"

namespace boardtools {

// The kinds of access, combined with |, as in a permission triple.
enum AccessWanted : unsigned {
  kMayRead = 4,
  kMayWrite = 2,
  kMaySearch = 1,  // enter a directory
};

// Whether the permission bits of `status` grant `account` every access in
// `wanted`. The superuser may read and write anything.
bool Permits(const fileseam::FileStatus& status, const Account& account, unsigned wanted);

// Why `account` cannot reach `path` for `wanted` ("" when it can): the
// first directory on the way it may not enter, or the entry itself.
// `path` is absolute; entries that are not there are left to other checks.
std::string RefusedAccess(fileseam::FileSystem& files, const std::string& path, const Account& account,
                          unsigned wanted);

}  // namespace boardtools

#endif  // TOOLS_USER_ACCESS_H_
