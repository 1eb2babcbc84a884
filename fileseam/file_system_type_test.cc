// The file systems by statfs number: which may serve stale reads, and what
// they are called in messages; and the real calls that ask and drop.
#include "fileseam/file_system_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fileseam/system_file_system.h"

namespace fileseam {
namespace {

TEST(FileSystemTypeTest, NetworkAndFuseFileSystemsMayReadStale) {
  struct Case {
    int64_t magic;
    std::string_view name;
    bool may_read_stale;
  };
  const Case cases[] = {
      {0x65735546, "FUSE", true},
      {0x6969, "NFS", true},
      {0x517B, "SMB", true},
      {0xFF534D42, "CIFS", true},
      {0xFE534D42, "SMB2", true},
      {0x00C36400, "Ceph", true},
      {0x01021997, "9P", true},
      {0x5346414F, "AFS", true},
      {0x6B414653, "AFS", true},
      {0xEF53, "ext4", false},
      {0x58465342, "XFS", false},
      {0x9123683E, "Btrfs", false},
      {0x01021994, "tmpfs", false},
      {0x1234, "", false},
      // f_type sign-extended, as a 32-bit word read as signed gives it.
      {static_cast<int64_t>(static_cast<int32_t>(0xFF534D42)), "CIFS", true},
  };
  for (const Case& c : cases) {
    const FileSystemType type = FileSystemTypeOf(c.magic);
    EXPECT_EQ(type.name, c.name) << std::hex << c.magic;
    EXPECT_EQ(type.may_read_stale, c.may_read_stale) << std::hex << c.magic;
    EXPECT_EQ(type.magic, c.magic);
  }
}

TEST(FileSystemTypeTest, TheRealCallsAskAndDrop) {
  FileSystem& files = SystemFileSystem();
  char pattern[] = "/tmp/fileseam-type-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const int fd = files.Open(dir + "/a", kReadWrite | kCreate, 0644);
  ASSERT_GE(fd, 0);
  int64_t magic = 0;
  EXPECT_EQ(files.FileSystemOf(fd, magic), 0);
  EXPECT_NE(magic, 0);
  EXPECT_EQ(files.DropCache(fd), 0);
  EXPECT_EQ(files.SyncData(fd), 0);
  EXPECT_EQ(files.Close(fd), 0);
  EXPECT_EQ(files.FileSystemOf(fd, magic), -EBADF);
  EXPECT_EQ(files.last_failure().call, "fstatfs");
  EXPECT_EQ(files.DropCache(fd), -EBADF);
  EXPECT_EQ(files.last_failure().call, "fadvise");
  EXPECT_EQ(files.SyncData(fd), -EBADF);
  EXPECT_EQ(files.last_failure().call, "fdatasync");
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace fileseam
