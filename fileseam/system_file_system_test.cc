// The real file system answers with -errno, keeps the last failure, and
// counts its calls (what the in-memory tests check against).
#include "fileseam/system_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace fileseam {
namespace {

TEST(SystemFileSystemTest, CallsAnswerWithErrnoAndAreCounted) {
  FileSystem& files = SystemFileSystem();
  char pattern[] = "/tmp/fileseam-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const uint64_t before = SystemFileCalls();
  const int fd = files.Open(dir + "/a", kReadWrite | kCreate, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(files.WriteAt(fd, "abc", 3, 1), 3);
  FileStatus status;
  EXPECT_EQ(files.FStat(fd, status), 0);
  EXPECT_EQ(status.kind, EntryKind::kFile);
  EXPECT_EQ(status.size, 4);
  EXPECT_EQ(files.LockRange(fd, 0, 4, LockKind::kExclusive), 0);
  EXPECT_EQ(files.Close(fd), 0);
  EXPECT_EQ(files.Open(dir + "/missing", kRead), -ENOENT);
  EXPECT_EQ(files.last_failure().call, "open");
  EXPECT_EQ(files.last_failure().path, dir + "/missing");
  EXPECT_EQ(files.last_failure().Describe(), "open " + dir + "/missing: No such file or directory");
  std::vector<std::string> names;
  EXPECT_EQ(files.ListDirectory(dir, names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  EXPECT_EQ(files.Unlink(dir + "/a"), 0);
  EXPECT_EQ(files.MakeDirectory(dir + "/d", 0755), 0);
  EXPECT_EQ(files.MakeDirectory(dir + "/d", 0755), -EEXIST);
  EXPECT_EQ(SystemFileCalls() - before, 10u);
  std::system(("rm -rf '" + dir + "'").c_str());
}

// A listing tells each entry's kind where the directory says it, and leaves
// a link to be looked at (kMissing); a listing of something else fails.
TEST(SystemFileSystemTest, AListingTellsTheKindsItKnows) {
  FileSystem& files = SystemFileSystem();
  char pattern[] = "/tmp/fileseam-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(
      std::system(("touch '" + dir + "/file' && mkdir '" + dir + "/dir' && ln -s file '" + dir + "/link'").c_str()), 0);
  std::vector<std::string> names;
  std::vector<EntryKind> kinds;
  ASSERT_EQ(files.ListDirectory(dir, names, &kinds), 0);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_EQ(kinds.size(), 3u);
  const struct {
    const char* name;
    EntryKind kind;
  } kExpected[] = {{"file", EntryKind::kFile}, {"dir", EntryKind::kDirectory}, {"link", EntryKind::kMissing}};
  for (const auto& expected : kExpected) {
    const auto at = std::find(names.begin(), names.end(), expected.name);
    ASSERT_NE(at, names.end()) << expected.name;
    const EntryKind kind = kinds[static_cast<size_t>(at - names.begin())];
    // A file system that leaves every kind to stat says kMissing throughout.
    EXPECT_TRUE(kind == expected.kind || kind == EntryKind::kMissing) << expected.name;
  }
  EXPECT_EQ(files.ListDirectory(dir + "/file", names), -ENOTDIR);
  std::system(("rm -rf '" + dir + "'").c_str());
}

// What the opens that must never wait and never follow a link do on the
// entries a directory may hold besides files, and what a status tells of
// each: a FIFO opens for reading at once and fails for writing without a
// reader (ENXIO) instead of waiting for the other end.
TEST(SystemFileSystemTest, OpensThatNeverWaitAndWhatAStatusTells) {
  FileSystem& files = SystemFileSystem();
  char pattern[] = "/tmp/fileseam-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(std::system(("cd '" + dir + "' && echo x >file && ln -s file link && ln file second").c_str()), 0);

  const int fifo = files.Open(dir + "/fifo", kRead | kNonBlocking);
  ASSERT_GE(fifo, 0);
  FileStatus status;
  EXPECT_EQ(files.FStat(fifo, status), 0);
  EXPECT_EQ(status.kind, EntryKind::kOther);
  EXPECT_EQ(EntryTypeName(status.type), "a FIFO");
  files.Close(fifo);
  EXPECT_EQ(files.Open(dir + "/fifo", kWrite | kAppend | kNonBlocking), -ENXIO);

  const int null = files.Open("/dev/null", kRead | kNonBlocking);
  ASSERT_GE(null, 0);
  EXPECT_EQ(files.FStat(null, status), 0);
  EXPECT_EQ(EntryTypeName(status.type), "a character device");
  files.Close(null);

  EXPECT_EQ(files.Open(dir + "/link", kWrite | kAppend | kNoFollow), -ELOOP);
  EXPECT_EQ(files.LStat(dir + "/link", status), 0);
  EXPECT_EQ(status.type, EntryType::kSymbolicLink);
  EXPECT_EQ(files.Stat(dir + "/link", status), 0);
  EXPECT_EQ(status.type, EntryType::kRegular);
  EXPECT_EQ(status.links, 2u);  // file and second
  EXPECT_EQ(files.Stat(dir, status), 0);
  EXPECT_EQ(EntryTypeName(status.type), "a directory");
  std::system(("rm -rf '" + dir + "'").c_str());
}

// A link's target as written; an entry that is no link, or none, fails as
// readlink does.
TEST(SystemFileSystemTest, ReadLinkGivesALinksTarget) {
  FileSystem& files = SystemFileSystem();
  char pattern[] = "/tmp/fileseam-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(std::system(("touch '" + dir + "/file' && ln -s ../a/file '" + dir + "/link'").c_str()), 0);
  std::string target;
  EXPECT_EQ(files.ReadLink(dir + "/link", target), 0);
  EXPECT_EQ(target, "../a/file");
  EXPECT_EQ(files.ReadLink(dir + "/file", target), -EINVAL);
  EXPECT_EQ(files.ReadLink(dir + "/missing", target), -ENOENT);
  EXPECT_EQ(files.last_failure().call, "readlink");
  EXPECT_EQ(files.ReadLink("/proc/self/exe", target), 0);
  EXPECT_TRUE(target.starts_with('/')) << target;
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace fileseam
