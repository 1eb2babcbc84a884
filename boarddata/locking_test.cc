// Record locks across a read-modify-write: OpenRead locks the record's bytes
// until WriteClose or Close, the wait for another holder is bounded, and
// several processes updating one record never lose each other's changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/lock_wait.h"
#include "boarddata/record_file.h"
#include "boarddata/testing/lock_probe.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/users_spm.h"

namespace boarddata {
namespace {

using testing::LockOn;
using testing::TestBoard;

TEST(Locking, OpenReadHoldsTheRecordUntilWriteCloseOrClose) {
  TestBoard board;
  board.Sparse("MWORK/USERS.DAT", 3 * 1024);
  const std::string users = board.Path("MWORK/USERS.DAT");
  UsersOpenRead(2);
  EXPECT_EQ(LockOn(users, 1024, 1024), F_WRLCK);
  EXPECT_EQ(LockOn(users, 1023, 1), F_UNLCK);  // record 1 stays free
  EXPECT_EQ(LockOn(users, 2048, 1), F_UNLCK);  // and record 3
  UsersWriteClose(2);
  EXPECT_EQ(LockOn(users, 1024, 1024), F_UNLCK);

  FAreaOpenRead(1);
  EXPECT_EQ(LockOn(board.Path("MWORK/FAREA.DAT"), 0, 4096), F_WRLCK);
  FAreaClose();
  EXPECT_EQ(LockOn(board.Path("MWORK/FAREA.DAT"), 0, 4096), F_UNLCK);

  board.Write("NWORK/DOORS.TMP", std::vector<uint8_t>(42, 0));
  DoorsTmpOpenRead();
  EXPECT_EQ(LockOn(board.Path("NWORK/DOORS.TMP"), 0, 42), F_WRLCK);
  DoorsTmpWriteClose();
  EXPECT_EQ(LockOn(board.Path("NWORK/DOORS.TMP"), 0, 42), F_UNLCK);
}

TEST(Locking, AccessEntryIsLockedFromOpenReadToClose) {
  TestBoard board;
  board.Sparse("MWORK/USERS.DAT", 5 * 1024);
  board.Sparse("MWORK/MCONF.DAT", 2 * 1024);
  board.Sparse("MWORK/USERS.SPM", 130);
  UsersSpmOpenRead(3, 2);
  EXPECT_EQ(LockOn(board.Path("MWORK/USERS.SPM"), 65, 13), F_WRLCK);
  EXPECT_EQ(LockOn(board.Path("MWORK/USERS.SPM"), 52, 13), F_UNLCK);
  UsersSpmClose();
  EXPECT_EQ(LockOn(board.Path("MWORK/USERS.SPM"), 65, 13), F_UNLCK);
}

// Another holder keeps the record locked; the test's sleep hook stands in for
// the 10 ms steps and lets go of the lock at a chosen step.
int steps_slept = 0;
int release_at_step = -1;
int holder_fd = -1;

void CountStep(int milliseconds) {
  EXPECT_EQ(milliseconds, kLockWaitStepMilliseconds);
  if (++steps_slept == release_at_step) {
    close(holder_fd);
    holder_fd = -1;
  }
}

int HoldRecord(const std::string& path, off_t offset, off_t length, short type = F_WRLCK) {
  const int fd = testing::HoldLock(path, type, offset, length);
  EXPECT_GE(fd, 0) << std::strerror(errno);
  return fd;
}

class LockWait : public ::testing::Test {
 protected:
  void SetUp() override {
    steps_slept = 0;
    SetLockWaitSleepForTesting(CountStep);
    std::vector<uint8_t> users(2 * 1024, 0);
    users[1024] = 'B';
    board_.Write("MWORK/USERS.DAT", users);
  }
  void TearDown() override {
    SetLockWaitSleepForTesting(nullptr);
    if (holder_fd >= 0) close(holder_fd);
    holder_fd = -1;
  }
  TestBoard board_;
};

TEST_F(LockWait, WaitsUntilTheOtherHolderLetsGo) {
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 1024, 1024);
  release_at_step = 3;
  UsersOpenRead(2);
  EXPECT_EQ(steps_slept, 3);
  EXPECT_EQ(UsersGetName(), "B");
  EXPECT_EQ(LockOn(board_.Path("MWORK/USERS.DAT"), 1024, 1024), F_WRLCK);
  UsersClose();
}

TEST_F(LockWait, GoesOnWithoutTheLockWhenTheWaitRunsOut) {
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 1024, 1024);
  release_at_step = -1;
  UsersOpenRead(2);
  EXPECT_EQ(steps_slept, kLockWaitSteps);
  EXPECT_EQ(UsersGetName(), "B");
  UsersSetSecurityLevel(20);
  UsersWriteClose(2);
  EXPECT_EQ(board_.ReadAt("MWORK/USERS.DAT", 1024 + 408, 2), (std::vector<uint8_t>{20, 0}));
}

std::vector<std::string> notices;
void KeepNotice(std::string_view notice) { notices.emplace_back(notice); }

TEST_F(LockWait, ARunOutWaitIsNotedWithFileRecordAndTime) {
  notices.clear();
  SetNoticeSink(KeepNotice);
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 1024, 1024);
  release_at_step = -1;
  UsersOpenRead(2);
  UsersClose();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Lock wait ran out: " + board_.Path("MWORK/USERS.DAT") +
                            " record 2 (bytes 1024 to 2047) was locked by another process for "
                            "3.0 seconds; went on without the lock");
  UsersOpenRead(1);  // a lock taken at once says nothing
  UsersClose();
  EXPECT_EQ(notices.size(), 1u);
}

// The program's hook stands in for the sleeps and may give the wait up; then
// nothing is read into the buffer and nothing can be written.
struct HookLog {
  std::vector<LockWaitStep> steps;  // their texts live only during the call
  std::vector<std::string> records;
  int abandon_at = 0;
};
HookLog hook_log;

LockWaitAnswer WatchLine(const LockWaitStep& step) {
  hook_log.steps.push_back(step);
  hook_log.records.emplace_back(step.record);
  return step.step == hook_log.abandon_at ? LockWaitAnswer::kAbandon : LockWaitAnswer::kWaitOn;
}

TEST_F(LockWait, TheHookWatchesEachStepAndCanAbandonTheWait) {
  hook_log = {};
  hook_log.abandon_at = 5;
  SetLockWaitHook(WatchLine);
  const std::vector<uint8_t> before = board_.Read("MWORK/USERS.DAT");
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 1024, 1024);
  release_at_step = -1;
  EXPECT_THROW(UsersOpenRead(2), LockWaitAbandoned);
  EXPECT_EQ(steps_slept, 0);  // the hook waited, not the library
  ASSERT_EQ(hook_log.steps.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(hook_log.steps[i].step, static_cast<int>(i) + 1);
    EXPECT_EQ(hook_log.steps[i].waited_milliseconds, 10 * static_cast<int>(i));
    EXPECT_EQ(hook_log.steps[i].step_milliseconds, kLockWaitStepMilliseconds);
    EXPECT_EQ(hook_log.records[i], "record 2");
  }
  EXPECT_EQ(UsersGetName(), "");                     // the buffer was not read
  EXPECT_THROW(UsersWriteClose(2), BoardFileError);  // the file is closed
  EXPECT_EQ(board_.Read("MWORK/USERS.DAT"), before);
  SetLockWaitHook(nullptr);
}

TEST_F(LockWait, AStuckReaderNeverMakesALookUpWait) {
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 1024, 1024, F_RDLCK);
  UsersOpenReadShared(2);
  EXPECT_EQ(steps_slept, 0);
  EXPECT_EQ(UsersGetName(), "B");
  EXPECT_EQ(LockOn(board_.Path("MWORK/USERS.DAT"), 1024, 1024), F_RDLCK);
  UsersClose();
  UsersOpenRead(2);  // an update still waits for the reader
  EXPECT_EQ(steps_slept, kLockWaitSteps);
  UsersClose();
}

TEST_F(LockWait, OtherRecordsDoNotWait) {
  holder_fd = HoldRecord(board_.Path("MWORK/USERS.DAT"), 0, 1024);
  UsersOpenRead(2);
  EXPECT_EQ(steps_slept, 0);
  UsersClose();
}

// Several processes update different fields of one user record many times,
// each with OpenRead, a setter and WriteClose. Every write carries the whole
// record, so without the lock one process's write would put back another's
// older value; with it every increment survives.
TEST(Locking, ConcurrentReadModifyWritesLoseNoUpdate) {
  TestBoard board;
  board.Sparse("MWORK/USERS.DAT", 3 * 1024);
  constexpr int kProcesses = 4;
  constexpr int kUpdates = 250;
  static int32_t (*const getters[kProcesses])() = {UsersGetLong1, UsersGetLong2, UsersGetLong3, UsersGetLong4};
  static void (*const setters[kProcesses])(int32_t) = {UsersSetLong1, UsersSetLong2, UsersSetLong3, UsersSetLong4};
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kUpdates; ++i) {
          UsersOpenRead(2);
          setters[p](getters[p]() + 1);
          UsersWriteClose(2);
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  UsersReadOnce(2);
  for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(getters[p](), kUpdates) << "Long" << p + 1;
  EXPECT_EQ(UsersGetName(), "");  // nobody touched the rest of the record
}

}  // namespace
}  // namespace boarddata
