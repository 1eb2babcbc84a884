// The in-memory file system answers as the system does: files, descriptors,
// record locks between its own open files, faults on request, and a record
// of every call.
#include "fileseam/testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace fileseam::testing {
namespace {

TEST(MemoryFileSystemTest, OpensAnswerAsTheSystemDoes) {
  MemoryFileSystem files;
  files.WriteFile("/bbs/A.DAT", "abc");
  struct Case {
    const char* path;
    unsigned flags;
    int want;
  };  // want: 0 opened, else -errno
  const Case cases[] = {
      {"/bbs/A.DAT", kRead, 0},
      {"/bbs/A.DAT", kReadWrite, 0},
      {"/bbs/B.DAT", kRead, -ENOENT},
      {"/bbs/B.DAT", kReadWrite | kCreate, 0},
      {"/none/B.DAT", kWrite | kCreate, -ENOENT},
      {"/bbs/A.DAT/x", kRead, -ENOTDIR},
      {"/bbs", kReadWrite, -EISDIR},
      {"/bbs", kRead, 0},  // a directory opens for reading; fstat tells
  };
  for (const Case& c : cases) {
    const int fd = files.Open(c.path, c.flags);
    EXPECT_EQ(fd < 0 ? fd : 0, c.want) << c.path;
    if (fd >= 0) files.Close(fd);
  }
  EXPECT_EQ(files.open_descriptors(), 0u);
  EXPECT_TRUE(files.Exists("/bbs/B.DAT"));
}

TEST(MemoryFileSystemTest, PositionedAndSequentialTransfers) {
  MemoryFileSystem files;
  files.WriteFile("/f", "0123456789");
  const int fd = files.Open("/f", kReadWrite);
  char buffer[4] = {};
  EXPECT_EQ(files.ReadAt(fd, buffer, 4, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(files.WriteAt(fd, "xy", 2, 12), 2);  // past the end: the gap is zeros
  EXPECT_EQ(files.Contents("/f"), std::string("0123456789\0\0xy", 14));
  EXPECT_EQ(files.Read(fd, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "012");
  files.Close(fd);
  const int log = files.Open("/log", kWrite | kAppend | kCreate, 0644);
  EXPECT_EQ(files.Write(log, "ab", 2), 2);
  EXPECT_EQ(files.Write(log, "cd", 2), 2);
  EXPECT_EQ(files.Read(log, buffer, 1), -EBADF);  // opened for writing only
  files.Close(log);
  EXPECT_EQ(files.Contents("/log"), "abcd");
}

TEST(MemoryFileSystemTest, RecordLocksConflictBetweenOpenFilesOnly) {
  MemoryFileSystem files;
  files.WriteFile("/u", std::string(3072, 'u'));
  const int first = files.Open("/u", kReadWrite);
  const int second = files.Open("/u", kReadWrite);
  const int reader = files.Open("/u", kRead);
  struct Case {
    const char* what;
    int fd;
    int64_t offset, length;
    LockKind kind;
    int want;
  };
  const Case cases[] = {
      {"first locks record 2", first, 1024, 1024, LockKind::kExclusive, 0},
      {"again by the same open file", first, 1024, 1024, LockKind::kExclusive, 0},
      {"second on the same record", second, 1024, 1024, LockKind::kShared, -EAGAIN},
      {"second on record 3", second, 2048, 1024, LockKind::kExclusive, 0},
      {"to the end overlaps record 3", reader, 2000, 0, LockKind::kShared, -EAGAIN},
      {"shared on record 1", reader, 0, 1024, LockKind::kShared, 0},
      {"shared beside shared", second, 0, 1024, LockKind::kShared, 0},
      {"exclusive needs write access", reader, 0, 10, LockKind::kExclusive, -EBADF},
  };
  for (const Case& c : cases) EXPECT_EQ(files.LockRange(c.fd, c.offset, c.length, c.kind), c.want) << c.what;
  files.Close(first);  // its locks go with it
  EXPECT_EQ(files.LockRange(second, 1024, 1024, LockKind::kExclusive), 0);
  files.Close(second);
  files.Close(reader);
}

TEST(MemoryFileSystemTest, FaultsOnRequestAndEveryCallOnRecord) {
  MemoryFileSystem files;
  files.WriteFile("/f", "data");
  files.Fail(Call::kReadAt, "", EIO, 1, /*skip=*/1);
  files.LimitWrites("/f", 3);
  const int fd = files.Open("/f", kReadWrite);
  char buffer[4];
  EXPECT_EQ(files.ReadAt(fd, buffer, 4, 0), 4);
  EXPECT_EQ(files.ReadAt(fd, buffer, 4, 0), -EIO);
  EXPECT_EQ(files.ReadAt(fd, buffer, 4, 0), 4);
  EXPECT_EQ(files.WriteAt(fd, "12345", 5, 0), 3);
  EXPECT_EQ(files.last_failure().call, "pread");
  EXPECT_EQ(files.last_failure().path, "/f");
  EXPECT_EQ(files.last_failure().error, EIO);
  files.Close(fd);
  files.FailWritableOpens(EROFS);
  EXPECT_EQ(files.Open("/f", kReadWrite), -EROFS);
  EXPECT_GE(files.Open("/f", kRead), 0);
  EXPECT_EQ(files.calls(), (std::vector<std::string>{"open /f", "pread /f", "pread /f -> EIO", "pread /f", "pwrite /f",
                                                     "close /f", "open /f -> EROFS", "open /f"}));
  EXPECT_EQ(files.CountCalls(Call::kReadAt, "/f"), 3);
  EXPECT_EQ(files.RecordsOf(Call::kWriteAt)[0].size, 5);
}

// A cut lands right before the chosen call, once, as another process's
// truncate would: an open descriptor sees it, and a write past the cut
// lengthens the file again, as pwrite does.
TEST(MemoryFileSystemTest, AFileIsCutShortRightBeforeTheChosenCall) {
  struct Case {
    const char* what;
    Call call;
    int skip;
    size_t length;
    int64_t first_length;   // fstat, then "X" written at 1,
    int64_t second_length;  // then fstat again
    std::string contents;
  };
  const Case cases[] = {
      {"before the first fstat", Call::kFStat, 0, 2, 2, 2, "dX"},
      {"before the second fstat", Call::kFStat, 1, 2, 4, 2, "dX"},
      {"before the pwrite", Call::kWriteAt, 0, 0, 4, 2, std::string("\0X", 2)},
      {"to more than the file holds", Call::kFStat, 0, 9, 4, 4, "dXta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.WriteFile("/f", "data");
    files.CutBefore(c.call, "/f", c.length, c.skip);
    const int fd = files.Open("/f", kReadWrite);
    FileStatus status;
    ASSERT_EQ(files.FStat(fd, status), 0);
    EXPECT_EQ(status.size, c.first_length);
    EXPECT_EQ(files.WriteAt(fd, "X", 1, 1), 1);
    ASSERT_EQ(files.FStat(fd, status), 0);
    EXPECT_EQ(status.size, c.second_length);
    files.Close(fd);
    EXPECT_EQ(files.Contents("/f"), c.contents);
  }
}

// A test's action runs once, inside the chosen call (after `skip` such
// calls), before the call ends and fails as a fault says: what a caller
// does while a close hangs on a file server.
TEST(MemoryFileSystemTest, AnActionRunsInsideTheChosenCall) {
  struct Case {
    const char* what;
    Call call;
    int skip;
    // The calls made when the action ran: the last one has no ending yet.
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"the first close", Call::kClose, 0, {"open /f", "close /f"}},
      {"the second close", Call::kClose, 1, {"open /f", "close /f -> EIO", "open /f", "pwrite /f", "close /f"}},
      {"a write", Call::kWriteAt, 0, {"open /f", "close /f -> EIO", "open /f", "pwrite /f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.WriteFile("/f", "abc");
    std::vector<std::string> seen;
    int ran = 0;
    files.During(
        c.call, "/f",
        [&] {
          seen = files.calls();
          ++ran;
        },
        c.skip);
    files.Fail(Call::kClose, "/f", EIO, -1);
    EXPECT_EQ(files.Close(files.Open("/f", kReadWrite)), -EIO);
    const int fd = files.Open("/f", kReadWrite);
    files.WriteAt(fd, "X", 1, 0);
    EXPECT_EQ(files.Close(fd), -EIO);  // the fault still fails the call the action ran in
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(seen, c.seen);
  }
}

}  // namespace
}  // namespace fileseam::testing
