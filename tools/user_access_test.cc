// A user's access to a path, worked out from the permission bits, on the
// in-memory file system and with accounts made up for the cases.
#include "tools/user_access.h"

#include <gtest/gtest.h>

#include "fileseam/testing/memory_file_system.h"

namespace boardtools {
namespace {

fileseam::FileStatus Entry(unsigned mode, uint32_t owner, uint32_t group) {
  fileseam::FileStatus status;
  status.kind = fileseam::EntryKind::kFile;
  status.mode = mode;
  status.owner = owner;
  status.group = group;
  return status;
}

const Account kBbs{"bbs", 1001, 1001, {1001, 20}};
const Account kRoot{"root", 0, 0, {0}};

TEST(UserAccess, PermissionBitsOfOwnerGroupAndOthers) {
  struct Case {
    const char* what;
    fileseam::FileStatus status;
    Account account;
    unsigned wanted;
    bool permitted;
  };
  const Case cases[] = {
      {"owner may write", Entry(0644, 1001, 0), kBbs, kMayWrite, true},
      {"others may not write", Entry(0644, 0, 0), kBbs, kMayWrite, false},
      {"others may read", Entry(0644, 0, 0), kBbs, kMayRead, true},
      {"a supplementary group may write", Entry(0664, 0, 20), kBbs, kMayRead | kMayWrite, true},
      {"the owner's bits count, not the group's", Entry(0464, 1001, 1001), kBbs, kMayWrite, false},
      {"a directory without x cannot be entered", Entry(0766, 0, 1001), kBbs, kMaySearch, false},
      {"root may write anything", Entry(0444, 1001, 1001), kRoot, kMayWrite, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Permits(c.status, c.account, c.wanted), c.permitted) << c.what;
}

TEST(UserAccess, NamesTheEntryOnTheWayThatRefuses) {
  fileseam::testing::MemoryFileSystem files;
  files.WriteFile("/bbs/door/wrnfd.err", "");
  // The fake's entries are owned by root with modes 0755 and 0644.
  EXPECT_EQ(RefusedAccess(files, "/bbs/door", kBbs, kMayWrite | kMaySearch),
            "bbs may not write and enter /bbs/door (mode 0755, owner 0, group 0)");
  EXPECT_EQ(RefusedAccess(files, "/bbs/door/wrnfd.err", kBbs, kMayRead), "");
  EXPECT_EQ(RefusedAccess(files, "/bbs/door/wrnfd.err", kBbs, kMayWrite),
            "bbs may not write /bbs/door/wrnfd.err (mode 0644, owner 0, group 0)");
  EXPECT_EQ(RefusedAccess(files, "/bbs/door/wrnfd.err", kRoot, kMayWrite), "");
  EXPECT_EQ(RefusedAccess(files, "/bbs/door/missing.err", kBbs, kMayWrite), "");  // other checks name it
}

}  // namespace
}  // namespace boardtools
