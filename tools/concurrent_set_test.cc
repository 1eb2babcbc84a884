// Several processes change different fields of one user record at once, one
// of them stalled in its write for longer than the lock wait: a real
// `wrnboard set` held up by strace's delay injection while it holds the
// record lock, a second `wrnboard set` that waits the full lock wait and goes
// on without the lock, and a library-using child standing in for a door.
// Every change survives, because each write changes only its own fields.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "boarddata/lock_wait.h"
#include "boarddata/testing/lock_probe.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorkit/testing/missing_program.h"

namespace {

using boarddata::testing::TestBoard;

pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  dup2(fd, 1);
  dup2(fd, 2);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool StraceWorks(const std::string& scratch) {
  return ExitCodeOf(Spawn({"strace", "-o", "/dev/null", "true"}, scratch)) == 0;
}

// The door stand-in's lock wait runs through its steps without sleeping.
boarddata::LockWaitAnswer NoSleep(const boarddata::LockWaitStep&) { return boarddata::LockWaitAnswer::kWaitOn; }
int notices = 0;
void CountNotice(std::string_view) { ++notices; }

TEST(ConcurrentSet, AStalledWriterLosesNobodysChange) {
  TestBoard board;
  const std::string main_dir = board.Path("main");
  const std::string tool = std::string(DOORS_BIN_DIR) + "/wrnboard";
  if (!doorkit::testing::ProgramInstalled("strace")) {
    DOORS_SKIP_FOR_MISSING_PROGRAM("strace is missing (apt-get install strace): it stalls the writer");
  }
  if (!StraceWorks(board.Path("strace.out"))) GTEST_SKIP() << "strace cannot trace here";
  ASSERT_EQ(ExitCodeOf(Spawn({tool, "sample", main_dir, board.Path("node")}, board.Path("s.out"))), 0);
  const std::string users = main_dir + "/MWORK/USERS.DAT";
  std::vector<uint8_t> want = board.Read("main/MWORK/USERS.DAT");

  // The stalled one: its first write waits 5 s, longer than the 3 s lock
  // wait, while it holds the lock on record 2. (The leak checker of a
  // sanitizer build cannot run under a tracer, hence ASAN_OPTIONS.)
  const pid_t stalled =
      Spawn({"strace", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=pwrite64", "-e",
             "inject=pwrite64:delay_enter=5000000", tool, "set", main_dir, "USERS.DAT", "2", "Int2", "99"},
            board.Path("a.out"));
  for (int tries = 0; boarddata::testing::LockOn(users, 1024, 1024) != F_WRLCK; ++tries) {
    ASSERT_LT(tries, 2000) << "the stalled writer never locked the record";
    const timespec poll{0, 5000000};
    nanosleep(&poll, nullptr);
  }

  const pid_t waiting = Spawn({tool, "set", main_dir, "USERS.DAT", "2", "Int3", "7"}, board.Path("b.out"));
  const pid_t door = fork();
  if (door == 0) {
    boarddata::WorkDir = main_dir;
    boarddata::SetLockWaitHook(NoSleep);
    boarddata::SetNoticeSink(CountNotice);
    int code = 0;
    try {
      boarddata::UsersOpenRead(2);
      boarddata::UsersSetSavedFileArea(3);
      boarddata::UsersSetFlag5(1);
      boarddata::UsersWriteClose(2);
      if (notices != 1) code = 2;  // the run-out wait was noted
    } catch (...) {
      code = 1;
    }
    _exit(code);
  }
  EXPECT_EQ(ExitCodeOf(door), 0);
  EXPECT_EQ(ExitCodeOf(waiting), 0);
  EXPECT_EQ(ExitCodeOf(stalled), 0);
  const std::vector<uint8_t> said = board.Read("a.out");
  EXPECT_EQ(std::string(said.begin(), said.end()), "USERS.DAT 2: Int2 = 99\n");

  want[1024 + 410] = 99;  // Int2, from the stalled wrnboard
  want[1024 + 411] = 0;
  want[1024 + 412] = 7;  // Int3, from the waiting one
  want[1024 + 413] = 0;
  want[1024 + 416] = 3;  // SavedFileArea, from the door
  want[1024 + 417] = 0;
  want[1024 + 458] |= 1 << 5;  // Flag5, from the door
  EXPECT_EQ(board.Read("main/MWORK/USERS.DAT"), want);
}

// `wrnboard set` stalled inside its pwrite while another process cuts
// USERS.DAT: a cut past the record leaves the set alone (exit 0, the value
// stored); a cut to the record's start fails it, and the tool leaves the file
// at the cut's length rather than with the bytes it put past the cut.
TEST(ConcurrentSet, AFileCutDuringAStalledSetFailsOnlyWhenTheRecordIsCut) {
  TestBoard board;
  const std::string tool = std::string(DOORS_BIN_DIR) + "/wrnboard";
  if (!StraceWorks(board.Path("strace.out"))) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    const char* main;  // the board's main directory, one for each case
    off_t cut_to;
    int exit_code;
    std::string said;  // the start of what the tool says
  };
  const Case cases[] = {
      {"cut past the record", "past", 5120, 0, "USERS.DAT 2: Long1 = 7\n"},
      {"cut to the record's start", "start", 1024, 20,
       "wrnboard: UsersWriteClose: cannot write " + board.Path("start") +
           "/MWORK/USERS.DAT: the file was cut short during the write of bytes 1456 to 1459, from 6144 bytes to "
           "below the bytes written, and the write made it 1460 bytes long again; the record (bytes 1024 to 2047) "
           "no longer lies wholly inside it, so the file was cut back to 1024 bytes, the record's start\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string main_dir = board.Path(c.main);
    ASSERT_EQ(
        ExitCodeOf(Spawn({tool, "sample", main_dir, board.Path(std::string(c.main) + "-node")}, board.Path("s.out"))),
        0);
    const std::string users = main_dir + "/MWORK/USERS.DAT";
    const std::vector<uint8_t> before = board.Read(std::string(c.main) + "/MWORK/USERS.DAT");
    const pid_t stalled =
        Spawn({"strace", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=pwrite64", "-e",
               "inject=pwrite64:delay_enter=1500000", tool, "set", main_dir, "USERS.DAT", "2", "Long1", "7"},
              board.Path("a.out"));
    for (int tries = 0; boarddata::testing::LockOn(users, 1024, 1024) != F_WRLCK; ++tries) {
      ASSERT_LT(tries, 2000) << "the stalled writer never locked the record";
      const timespec poll{0, 5000000};
      nanosleep(&poll, nullptr);
    }
    const timespec settle{0, 300000000};  // into the stalled pwrite, which follows the lock at once
    nanosleep(&settle, nullptr);
    ASSERT_EQ(truncate(users.c_str(), c.cut_to), 0);
    EXPECT_EQ(ExitCodeOf(stalled), c.exit_code);
    const std::vector<uint8_t> said = board.Read("a.out");
    EXPECT_TRUE(std::string(said.begin(), said.end()).starts_with(c.said)) << std::string(said.begin(), said.end());
    const std::vector<uint8_t> after = board.Read(std::string(c.main) + "/MWORK/USERS.DAT");
    ASSERT_EQ(static_cast<off_t>(after.size()), c.cut_to);
    // The bytes the cut left are as they were, but for the value set.
    for (size_t i = 0; i < after.size(); ++i) {
      if (c.exit_code == 0 && i >= 1024 + 432 && i < 1024 + 436) continue;
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
}

}  // namespace
