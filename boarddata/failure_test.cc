// Failures: what a failed open, read or write, a short write, or a transfer on
// a closed unit reports. Each is a BoardFileError naming the operation, the
// full path and the reason.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/exit_codes.h"
#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/work_dir.h"

namespace boarddata {
namespace {

using testing::TestBoard;

std::string MessageOf(void (*call)()) {
  try {
    call();
  } catch (const BoardFileError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Failures, MessagesNameOperationPathAndReason) {
  TestBoard board;
  const std::string mwork = board.dir() + "/MWORK/";
  struct Case {
    void (*call)();
    std::string want;
  };
  const Case cases[] = {
      {[] { FAreaRead(1); }, "FAreaRead: cannot read " + mwork + "FAREA.DAT: the file is not open"},
      {[] { UsersWrite(2); }, "UsersWrite: cannot write " + mwork + "USERS.DAT: the file is not open"},
      {[] { FAreaCount(); }, "FAreaCount: cannot take the length of " + mwork + "FAREA.DAT: the file is not open"},
      {[] { UsersWriteClose(1); }, "UsersWriteClose: cannot write " + mwork + "USERS.DAT: the file is not open"},
      {[] { FAreaInitRecord(1); }, "FAreaInitRecord: cannot write " + mwork + "FAREA.DAT: the file is not open"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.call), c.want);

  // Read and write with a valid pair need the matrix open.
  board.Sparse("MWORK/FAREA.DAT", 4096);
  board.Sparse("MWORK/USERS.DAT", 1024);
  EXPECT_NE(MessageOf([] { UsersSpfRead(1, 1); }).find("UsersSpfRead: cannot"), std::string::npos);

  std::filesystem::remove_all(board.Path("MWORK"));
  EXPECT_EQ(MessageOf([] { UsersOpenRead(1); }),
            "UsersOpenRead: cannot open " + mwork + "USERS.DAT: No such file or directory");
  EXPECT_EQ(MessageOf([] { UsersSpfOpenRead(1, 1); }),
            "UsersSpfOpenRead: cannot open " + mwork + "FAREA.DAT: No such file or directory");
}

TEST(Failures, ExitCodeCollidesWithNoDoorOrKitCode) { EXPECT_GT(base::kRunTimeErrorExitCode, 15); }

// A write that the system cuts short (here by a file-size limit, as a full
// disk would) is continued with the rest, and the error that then stops it is
// a failure naming how much was written; so is one it refuses outright. Run in a child
// process so that the limit stays there.
TEST(Failures, ShortAndRefusedWritesFail) {
  TestBoard board;
  board.Sparse("MWORK/FAREA.DAT", 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096 + 100, 4096 + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    int failures = 0;
    const std::string path = board.dir() + "/MWORK/FAREA.DAT";
    FAreaOpen();
    try {
      FAreaWrite(2);
    } catch (const BoardFileError& e) {
      if (std::string(e.what()) ==
          "FAreaWrite: cannot write " + path + ": File too large, after 100 of 4096 bytes were written") {
        ++failures;
      }
    }
    try {
      FAreaWrite(3);
    } catch (const BoardFileError& e) {
      if (std::string(e.what()) == "FAreaWrite: cannot write " + path + ": File too large") ++failures;
    }
    _exit(failures == 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A WriteClose whose write fails still closes the file, and so lets go of
// the record's lock before the failure reaches the program, which may then
// spend seconds on its caller (closing texts) while other nodes wait for that
// record.
TEST(Failures, AFailedWriteCloseLetsGoOfTheRecordsLock) {
  struct Case {
    const char* what;
    const char* file;
    void (*open_and_change)();
    void (*write_close)();
    fileseam::Call fails;
  };
  const Case cases[] = {
      {"a user record, the pwrite failing", "MWORK/USERS.DAT",
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(7);
       },
       [] { UsersWriteClose(2); }, fileseam::Call::kWriteAt},
      {"a user record, the length failing", "MWORK/USERS.DAT",
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(7);
       },
       [] { UsersWriteClose(2); }, fileseam::Call::kFStat},
      {"the hand-off, the pwrite failing", "NWORK/DOORS.TMP",
       [] {
         DoorsTmpOpenRead();
         DoorsTmpSetFileArea(7);
       },
       [] { DoorsTmpWriteClose(); }, fileseam::Call::kWriteAt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryBoard board;
    board.Write("MWORK/USERS.DAT", testing::Pattern(3 * 1024));
    board.Write("NWORK/DOORS.TMP", testing::Pattern(42));
    c.open_and_change();
    ASSERT_EQ(board.files().open_descriptors(), 1u);
    board.files().Fail(c.fails, board.Path(c.file), EIO, -1);
    EXPECT_THROW(c.write_close(), BoardFileError);
    EXPECT_EQ(board.files().open_descriptors(), 0u) << "the file, and its lock, are still held";
  }
}

}  // namespace
}  // namespace boarddata
