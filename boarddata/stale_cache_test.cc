// The read after a lock on a file system that may serve stale reads: on a
// network or FUSE file system the file's cached pages are dropped after
// every lock and before the read it guards, and a written file's data is
// synced before the close lets the lock go; on a local disk neither, and
// what file system a directory is on is asked once per directory in a run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/lock_wait.h"
#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/reset_for_testing.h"
#include "boarddata/testing/test_board.h"  // Pattern
#include "boarddata/users.h"
#include "boarddata/work_dir.h"

namespace boarddata {
namespace {

using fileseam::Call;
using fileseam::testing::MemoryFileSystem;
using testing::MemoryBoard;
using testing::Pattern;

std::vector<std::string> notices;
void KeepNotice(std::string_view notice) { notices.emplace_back(notice); }

class StaleCache : public ::testing::Test {
 protected:
  void SetUp() override {
    notices.clear();
    LayFiles();
    SetNoticeSink(KeepNotice);
  }
  // The board's files as the board left them, before any visit changed them.
  void LayFiles() {
    board_.Write("MWORK/USERS.DAT", Pattern(3 * 1024));
    std::vector<uint8_t> handoff(42, 0);
    handoff[16] = 2;
    board_.Write("NWORK/DOORS.TMP", handoff);
  }
  // A logon's worth of locked reads and writes, on both directories.
  void Visit() {
    WorkDir = board_.dir();
    DoorsTmpOpenRead();
    DoorsTmpSetFileArea(3);
    DoorsTmpWriteClose();
    UsersOpenReadShared(2);
    UsersClose();
    UsersOpenRead(2);
    UsersSetSavedFileArea(3);
    UsersWriteClose(2);
    UsersOpenRead(3);
    UsersSetInt2(1);
    UsersWriteClose(3);
  }
  MemoryBoard board_;
  MemoryFileSystem& fake_ = board_.files();
};

TEST_F(StaleCache, PagesAreDroppedAfterEachLockOnlyWhereReadsMayBeStale) {
  struct Case {
    const char* what;
    int64_t magic;
    bool drops;
  };
  const Case cases[] = {
      {"ext4", 0xEF53, false},
      {"XFS", 0x58465342, false},
      {"tmpfs", 0x01021994, false},
      {"an unknown one", 0x1234, false},
      {"FUSE (GlusterFS)", 0x65735546, true},
      {"NFS", 0x6969, true},
      {"CIFS", 0xFF534D42, true},
      {"SMB2", 0xFE534D42, true},
      {"Ceph", 0x00C36400, true},
      {"9P", 0x01021997, true},
      {"AFS", 0x6B414653, true},
  };
  for (const Case& c : cases) {
    ResetAllUnitsForTesting();
    SetNoticeSink(KeepNotice);
    LayFiles();
    fake_.PutOnFileSystem(board_.Path("MWORK"), c.magic);
    fake_.PutOnFileSystem(board_.Path("NWORK"), c.magic);
    fake_.ClearCalls();
    Visit();
    const auto& records = fake_.records();
    int locks = 0, drops = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].call == Call::kDropCache) ++drops;
      if (records[i].call != Call::kLockRange) continue;
      ++locks;
      // What follows the lock on the same file: with drops, the first call
      // that is not the one-off fstatfs is the drop, and the read comes after.
      size_t next = i + 1;
      while (next < records.size() && records[next].call == Call::kFileSystemOf) ++next;
      ASSERT_LT(next, records.size()) << c.what;
      if (c.drops) {
        EXPECT_EQ(records[next].call, Call::kDropCache) << c.what << ", lock " << locks;
        EXPECT_EQ(records[next].path, records[i].path) << c.what;
        ASSERT_LT(next + 1, records.size()) << c.what;
        EXPECT_EQ(records[next + 1].call, Call::kReadAt) << c.what << ", lock " << locks;
      } else {
        EXPECT_EQ(records[next].call, Call::kReadAt) << c.what << ", lock " << locks;
      }
    }
    EXPECT_EQ(locks, 4) << c.what;
    EXPECT_EQ(drops, c.drops ? locks : 0) << c.what;
    // A file written since its open is synced right before its close (and
    // so before its lock goes), where reads may be stale; never elsewhere.
    int syncs = 0, written_closes = 0;
    bool written = false;
    for (size_t i = 0; i < records.size(); ++i) {
      const Call call = records[i].call;
      if (call == Call::kOpen) written = false;
      if (call == Call::kWriteAt) written = true;
      if (call == Call::kSyncData) {
        ++syncs;
        ASSERT_LT(i + 1, records.size()) << c.what;
        EXPECT_EQ(records[i + 1].call, Call::kClose) << c.what;
        EXPECT_TRUE(written) << c.what;
      }
      if (call == Call::kClose && written) {
        ++written_closes;
        EXPECT_EQ(i > 0 && records[i - 1].call == Call::kSyncData, c.drops) << c.what;
      }
    }
    EXPECT_EQ(written_closes, 3) << c.what;
    EXPECT_EQ(syncs, c.drops ? written_closes : 0) << c.what;
    // One look per directory in the whole run, whatever the kind.
    EXPECT_EQ(fake_.RecordsOf(Call::kFileSystemOf).size(), 2u) << c.what;
    fake_.ClearCalls();
    Visit();
    EXPECT_TRUE(fake_.RecordsOf(Call::kFileSystemOf).empty()) << c.what;
    EXPECT_TRUE(notices.empty()) << c.what << ": " << (notices.empty() ? "" : notices[0]);
  }
}

// A look-up reads without a lock (a logon's access-matrix entry, a sysop
// tool's read): where reads may be stale its file's pages are dropped once,
// before the first read of the open; on a local disk never.
TEST_F(StaleCache, ALookUpWithoutALockDropsThePagesBeforeItsRead) {
  struct Case {
    const char* what;
    int64_t magic;
    bool drops;
  };
  const Case cases[] = {{"ext4", 0xEF53, false}, {"FUSE (GlusterFS)", 0x65735546, true}, {"NFS", 0x6969, true}};
  for (const Case& c : cases) {
    ResetAllUnitsForTesting();
    SetNoticeSink(KeepNotice);
    LayFiles();
    WorkDir = board_.dir();
    fake_.PutOnFileSystem(board_.Path("MWORK"), c.magic);
    fake_.PutOnFileSystem(board_.Path("NWORK"), c.magic);
    fake_.ClearCalls();
    UsersReadOnce(2);
    DoorsTmpReadOnce();
    std::vector<Call> calls;
    for (const auto& record : fake_.records()) {
      if (record.call == Call::kDropCache || record.call == Call::kReadAt) calls.push_back(record.call);
    }
    const std::vector<Call> expected =
        c.drops ? std::vector<Call>{Call::kDropCache, Call::kReadAt, Call::kDropCache, Call::kReadAt}
                : std::vector<Call>{Call::kReadAt, Call::kReadAt};
    EXPECT_EQ(calls, expected) << c.what;
    EXPECT_TRUE(notices.empty()) << c.what;
  }
}

TEST_F(StaleCache, AFileSystemThatCannotBeToldIsTakenAsStaleAndSaidSo) {
  fake_.Fail(Call::kFileSystemOf, board_.Path("MWORK/USERS.DAT"), EIO);
  UsersOpenRead(2);
  UsersClose();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Cannot tell what file system " + board_.Path("MWORK/USERS.DAT") +
                            " is on (fstatfs: Input/output error): its cached pages are dropped after each "
                            "lock, as on a network file system");
  EXPECT_EQ(fake_.RecordsOf(Call::kDropCache).size(), 1u);
}

TEST_F(StaleCache, ADropThatFailsIsSaidOnceAndTheReadGoesOn) {
  fake_.PutOnFileSystem(board_.Path("MWORK"), 0x6969);
  fake_.Fail(Call::kDropCache, "", EINVAL, -1);
  for (int i = 0; i < 3; ++i) {
    UsersOpenRead(2);
    UsersSetInt2(static_cast<int16_t>(i));
    UsersWriteClose(2);
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Cannot drop the cached pages of " + board_.Path("MWORK/USERS.DAT") +
                            " after taking its lock (fadvise: Invalid argument): a read may miss another "
                            "machine's last write");
  UsersOpenReadShared(2);
  EXPECT_EQ(UsersGetInt2(), 2);
  UsersClose();
}

TEST_F(StaleCache, ASyncThatFailsFailsTheWriteCloseAndLetsTheFileGo) {
  fake_.PutOnFileSystem(board_.Path("MWORK"), 0x65735546);
  fake_.Fail(Call::kSyncData, board_.Path("MWORK/USERS.DAT"), EIO);
  UsersOpenRead(2);
  UsersSetInt2(9);
  std::string message;
  try {
    UsersWriteClose(2);
  } catch (const BoardFileError& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "UsersWriteClose: cannot flush " + board_.Path("MWORK/USERS.DAT") +
                         ": Input/output error: the change may not have been stored");
  EXPECT_EQ(fake_.open_descriptors(), 0u);
  // Nothing written, nothing synced.
  fake_.ClearCalls();
  UsersOpenRead(2);
  UsersWriteClose(2);
  EXPECT_TRUE(fake_.RecordsOf(Call::kSyncData).empty());
}

int slept_ms = 0;
void CountSleep(int milliseconds) { slept_ms += milliseconds; }

// A lock wait on a network or FUSE file system lasts as long as on a local
// disk, 3 seconds, and is noted the same way when it runs out: it is not
// stretched past the volume's ping timeout (42 seconds on GlusterFS's
// defaults), which would hold every other node's caller that long while one
// node is cut off, and would not keep that node's late write from landing
// last anyway (docs/several-machines.md).
TEST_F(StaleCache, ALockWaitLastsAsLongOnEveryFileSystem) {
  struct Case {
    const char* what;
    int64_t magic;
  };
  const Case cases[] = {{"ext4", 0xEF53}, {"FUSE (GlusterFS)", 0x65735546}, {"NFS", 0x6969}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllUnitsForTesting();
    SetNoticeSink(KeepNotice);
    notices.clear();
    slept_ms = 0;
    SetLockWaitSleepForTesting(CountSleep);
    fake_.PutOnFileSystem(board_.Path("MWORK"), c.magic);
    WorkDir = board_.dir();
    // Another node holds record 2 and never lets go.
    const int holder = fake_.Open(board_.Path("MWORK/USERS.DAT"), fileseam::kReadWrite);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(fake_.LockRange(holder, 1024, 1024, fileseam::LockKind::kExclusive), 0);
    UsersOpenRead(2);
    UsersClose();
    fake_.Close(holder);
    EXPECT_EQ(slept_ms, kLockWaitSteps * kLockWaitStepMilliseconds);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Lock wait ran out: " + board_.Path("MWORK/USERS.DAT") +
                              " record 2 (bytes 1024 to 2047) was locked by another process for 3.0 seconds; went on "
                              "without the lock");
    SetLockWaitSleepForTesting(nullptr);
  }
}

}  // namespace
}  // namespace boarddata
