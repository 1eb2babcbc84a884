// What the check says of each kind of file system a work directory is on.
#include "tools/file_system_note.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boardtools {
namespace {

// Checks the wording of the note against a table of file systems, then asks the running system
// about a real directory. The table feeds raw magic numbers through FileSystemTypeOf, so it also
// covers how a magic becomes a name and a local or network kind. It needs no such mounts, because
// FileSystemNote works from its arguments alone.
TEST(FileSystemNoteTest, EachKindIsNamedWithWhatItNeeds) {
  // Against the limit of 65536 bytes, USERS.DAT and USERS.SPF are small enough to be listed and
  // FAREA.DAT is not.
  const std::vector<SizedFile> small_board = {{"USERS.DAT", 6144}, {"USERS.SPF", 42}, {"FAREA.DAT", 200704}};
  // 4 << 20 is 4194304 bytes, so both files are over the limit and the warning must be missing.
  const std::vector<SizedFile> large_board = {{"USERS.DAT", 4 << 20}, {"FAREA.DAT", 200704}};
  struct Case {
    const char* what;
    int64_t magic;
    const char* mount_type;
    std::vector<SizedFile> files;
    std::vector<std::string> said;  // in this order
    std::vector<std::string> not_said;
  };
  const Case cases[] = {
      {"ext4",
       0xEF53,
       "ext4",
       small_board,
       {"MWORK (/bbs/MWORK) is on ext4, a local file system: the nodes that share it run on this machine"},
       {"several-machines"}},
      {"an unknown type",
       0x12345678,
       "",
       small_board,
       {"MWORK (/bbs/MWORK) is on a file system of type 0x12345678, which the doors take as a local file system",
        "docs/several-machines.md"},
       {}},
      {"NFS",
       0x6969,
       "nfs4",
       small_board,
       {"is on NFS (mounted as nfs4), a network or FUSE file system", "drop their cached pages", "at the same path",
        "record locks that hold across machines", "lock managers", "/usr/share/doc/wrendoors/docs/several-machines.md"},
       {"quick-read"}},
      {"SMB", 0xFE534D42, "cifs", small_board, {"is on SMB2 (mounted as cifs), a network", "lock managers"}, {}},
      {"GlusterFS, a small board",
       0x65735546,
       "fuse.glusterfs",
       small_board,
       {"is on FUSE (mounted as fuse.glusterfs)", "performance.quick-read off", "docs/several-machines.md",
        "On the volume's defaults",
        "an update another machine made in that second is lost; here that is USERS.DAT (6144 bytes), USERS.SPF "
        "(42 bytes)"},
       {"FAREA.DAT", "lock managers"}},
      {"GlusterFS, a large board",
       0x65735546,
       "fuse.glusterfs",
       large_board,
       {"performance.quick-read off"},
       {"On the volume's defaults"}},
      {"another FUSE file system",
       0x65735546,
       "fuse.sshfs",
       small_board,
       {"is on FUSE (mounted as fuse.sshfs), a network or FUSE file system"},
       {"quick-read"}},
  };
  for (const Case& c : cases) {
    const std::string note =
        FileSystemNote("MWORK", "/bbs/MWORK", fileseam::FileSystemTypeOf(c.magic), c.mount_type, c.files);
    // The search resumes at the start of the last match, which enforces the order but lets
    // neighbouring texts overlap. A text that is not found leaves the position alone, so the later
    // ones are still checked.
    size_t from = 0;
    for (const std::string& text : c.said) {
      const size_t at = note.find(text, from);
      EXPECT_NE(at, std::string::npos) << c.what << ": no \"" << text << "\" in\n" << note;
      if (at != std::string::npos) from = at;
    }
    for (const std::string& text : c.not_said) {
      EXPECT_EQ(note.find(text), std::string::npos) << c.what << ": \"" << text << "\" in\n" << note;
    }
  }
}

// /proc is asked because on Linux its mount type is "proc" whatever disks the machine has. The
// missing directory fails at the open, so `why` must carry the open's message and not the one for
// fstatfs or fstat.
TEST(FileSystemNoteTest, TheDirectoryIsAskedWhatItIsOn) {
  fileseam::FileSystemType type;
  std::string mount_type, why;
  ASSERT_TRUE(FileSystemOfDirectory("/proc", type, mount_type, why)) << why;
  EXPECT_EQ(mount_type, "proc");
  EXPECT_FALSE(FileSystemOfDirectory("/no/such/directory", type, mount_type, why));
  EXPECT_EQ(why, "cannot open it: No such file or directory");
}

}  // namespace
}  // namespace boardtools
