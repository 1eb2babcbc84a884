// Faults injected through the library's file system (the in-memory one of
// fileseam/testing): what a failed read or write, a short write, a
// read-only file system and a file system without locks do, each
// in-process, and what the file system was asked.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/file_io.h"
#include "boarddata/lock_wait.h"
#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/reset_for_testing.h"
#include "boarddata/testing/test_board.h"  // Pattern
#include "boarddata/users.h"

namespace boarddata {
namespace {

using fileseam::Call;
using fileseam::LockKind;
using fileseam::testing::MemoryFileSystem;
using testing::MemoryBoard;
using testing::Pattern;

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const BoardFileError& e) {
    return e.what();
  }
  return "(no error)";
}

std::vector<std::string> notices;
void KeepNotice(std::string_view notice) { notices.emplace_back(notice); }

class Seam : public ::testing::Test {
 protected:
  void SetUp() override {
    notices.clear();
    board_.Write("MWORK/USERS.DAT", Pattern(3 * 1024));
    users_ = board_.Path("MWORK/USERS.DAT");
    SetNoticeSink(KeepNotice);
  }
  MemoryBoard board_;
  MemoryFileSystem& fake_ = board_.files();
  std::string users_;
};

TEST_F(Seam, FailedCallsReportOperationPathAndReason) {
  struct Case {
    Call call;
    int error;
    int skip;
    std::function<void()> run;
    std::string want;  // after "<path>: "
  };
  const std::string path = board_.Path("MWORK/USERS.DAT");
  const Case cases[] = {
      {Call::kReadAt, EIO, 0, [] { UsersOpenRead(2); }, "UsersOpenRead: cannot read " + path + ": Input/output error"},
      {Call::kWriteAt, ENOSPC, 0,
       [] {
         UsersOpenRead(2);
         UsersSetInt2(7);
         UsersWriteClose(2);
       },
       "UsersWriteClose: cannot write " + path + ": No space left on device"},
      // The open for reading and writing takes no length, so the first fstat is the count's.
      {Call::kFStat, EIO, 0,
       [] {
         UsersOpen();
         UsersCount();
       },
       "UsersCount: cannot take the length of " + path + ": Input/output error"},
      {Call::kClose, EIO, 0,
       [] {
         UsersOpen();
         UsersClose();
       },
       "UsersClose: cannot close " + path + ": Input/output error"},
  };
  for (const Case& c : cases) {
    const std::string_view name = fileseam::CallName(c.call);
    fake_.Fail(c.call, "", c.error, 1, c.skip);
    EXPECT_EQ(MessageOf(c.run), c.want) << name;
    EXPECT_EQ(file_io::LastFailure().call, name) << name;
    EXPECT_EQ(file_io::LastFailure().path, path) << name;
    EXPECT_EQ(file_io::LastFailure().error, c.error) << name;
    fake_.ClearFailures();
    UsersClose();
  }
  EXPECT_EQ(board_.Read("MWORK/USERS.DAT"), Pattern(3 * 1024));  // nothing half-written
}

// A write the system cuts short is continued with the rest until it is
// whole; only an error stops it.
TEST_F(Seam, ShortWritesAreContinuedUntilWhole) {
  fake_.LimitWrites("", 100);
  FAreaOpen();
  FAreaSetName("Games");
  FAreaWrite(2);  // a record the file does not hold yet goes whole
  FAreaClose();
  EXPECT_EQ(fake_.RecordsOf(Call::kWriteAt).size(), 41u);  // 4096 bytes, 100 a call
  EXPECT_EQ(board_.Size("MWORK/FAREA.DAT"), 2 * 4096);
  FAreaReadOnce(2);
  EXPECT_EQ(FAreaGetName(), "Games");
}

TEST_F(Seam, AnErrorAfterAShortWriteSaysHowMuchWasWritten) {
  fake_.LimitWrites("", 100);
  fake_.Fail(Call::kWriteAt, "", ENOSPC, 1, 3);
  FAreaOpen();
  EXPECT_EQ(MessageOf([] { FAreaWrite(1); }), "FAreaWrite: cannot write " + board_.Path("MWORK/FAREA.DAT") +
                                                  ": No space left on device, after 300 of 4096 bytes were written");
}

// An open that could get only read access keeps why read/write was refused,
// and a write failure reports that, not "Bad file descriptor".
TEST_F(Seam, AWriteToAFileOpenedReadOnlySaysWhy) {
  struct Case {
    int error;
    const char* text;
  };
  const Case cases[] = {{EROFS, "Read-only file system"}, {EACCES, "Permission denied"}};
  for (const Case& c : cases) {
    fake_.ClearCalls();
    fake_.FailWritableOpens(c.error);
    UsersOpenRead(2);
    UsersSetInt2(99);
    EXPECT_EQ(MessageOf([] { UsersWriteClose(2); }),
              "UsersWriteClose: cannot write " + users_ +
                  ": the file is open read-only, because opening it for reading and writing "
                  "failed: " +
                  c.text);
    UsersClose();
    // A read-only descriptor takes the record lock shared.
    ASSERT_FALSE(fake_.RecordsOf(Call::kLockRange).empty());
    EXPECT_EQ(fake_.RecordsOf(Call::kLockRange).back().lock, LockKind::kShared);
  }
  EXPECT_EQ(board_.Read("MWORK/USERS.DAT"), Pattern(3 * 1024));
}

// Look-ups take shared locks; read-modify-writes exclusive ones.
TEST_F(Seam, LookUpsLockSharedAndUpdatesExclusive) {
  board_.Write("NWORK/DOORS.TMP", std::vector<uint8_t>(42, 0));
  struct Case {
    const char* what;
    std::function<void()> run;
    LockKind lock;
  };
  const Case cases[] = {
      {"UsersOpenReadShared",
       [] {
         UsersOpenReadShared(2);
         UsersClose();
       },
       LockKind::kShared},
      {"UsersOpenRead",
       [] {
         UsersOpenRead(2);
         UsersClose();
       },
       LockKind::kExclusive},
      {"FAreaOpenReadShared",
       [] {
         FAreaOpenReadShared(1);
         FAreaClose();
       },
       LockKind::kShared},
      {"DoorsTmpOpenReadShared",
       [] {
         DoorsTmpOpenReadShared();
         DoorsTmpClose();
       },
       LockKind::kShared},
      {"DoorsTmpOpenRead",
       [] {
         DoorsTmpOpenRead();
         DoorsTmpClose();
       },
       LockKind::kExclusive},
  };
  for (const Case& c : cases) {
    fake_.ClearCalls();
    c.run();
    ASSERT_EQ(fake_.RecordsOf(Call::kLockRange).size(), 1u) << c.what;
    EXPECT_EQ(fake_.RecordsOf(Call::kLockRange)[0].lock, c.lock) << c.what;
  }
}

// Where the file system cannot lock (a share without a lock manager), the
// program goes on without the lock, says so once per file, and the write
// still changes only the fields it changed.
TEST_F(Seam, WithoutLocksItGoesOnNotesItOnceAndKeepsOtherFields) {
  for (int error : {ENOLCK, EOPNOTSUPP}) {
    ResetAllUnitsForTesting();
    SetNoticeSink(KeepNotice);
    notices.clear();
    fake_.ClearFailures();
    fake_.Fail(Call::kLockRange, "", error, -1);
    UsersOpenRead(2);
    // Another node, equally without a lock, changes the name meanwhile.
    std::vector<uint8_t> name(61, ' ');
    name[0] = 'N', name[1] = 'e', name[2] = 'w', name[3] = 0;
    board_.WriteAt("MWORK/USERS.DAT", 1024, name);
    UsersSetSavedFileArea(3);
    UsersWriteClose(2);
    UsersOpenRead(1);
    UsersClose();
    ASSERT_EQ(notices.size(), 1u) << error;
    EXPECT_EQ(notices[0], "Record locks unavailable: " + users_ + ": " + file_io::ErrorText(error) +
                              "; going on without locks (a write still changes only the fields "
                              "the program changed)");
    UsersReadOnce(2);
    EXPECT_EQ(UsersGetName(), "New");
    EXPECT_EQ(UsersGetSavedFileArea(), 3);
  }
}

}  // namespace
}  // namespace boarddata

namespace boarddata {
namespace {

// The sample board maker's calls: every missing directory is made, a file
// is laid down empty, and a failure names the call and the path.
TEST(SeamForTheSampleBoard, MakesDirectoriesAndFilesAndReportsWhatFailed) {
  MemoryBoard board;
  MemoryFileSystem& fake = board.files();
  const std::string node = board.Path("node9");
  ASSERT_EQ(file_io::MakeDirectories(node + "/NWORK"), 0);
  EXPECT_EQ(file_io::MakeDirectories(node + "/NWORK"), 0);  // already there
  ASSERT_EQ(file_io::MakeEmptyFile(node + "/NWORK/DOORS.TMP"), 0);
  EXPECT_EQ(file_io::LengthOfPath(node + "/NWORK/DOORS.TMP").bytes, 0);
  EXPECT_EQ(file_io::RemoveFile(node + "/NWORK/DOORS.TMP"), 0);
  EXPECT_EQ(file_io::RemoveFile(node + "/NWORK/DOORS.TMP"), 0);  // already gone
  EXPECT_FALSE(file_io::Exists(node + "/NWORK/DOORS.TMP"));

  fake.Fail(Call::kMakeDirectory, "", EACCES, /*times=*/100);
  EXPECT_EQ(file_io::MakeDirectories(node + "/MWORK"), EACCES);
  EXPECT_EQ(file_io::LastFailure().call, "mkdir");
  EXPECT_EQ(file_io::LastFailure().path, node + "/MWORK");
  fake.Fail(Call::kUnlink, "", EROFS);
  EXPECT_EQ(file_io::RemoveFile(node + "/NWORK"), EROFS);
  EXPECT_EQ(file_io::LastFailure().call, "unlink");
}

}  // namespace
}  // namespace boarddata
