// Locks on a shared file between real processes, as two nodes of a board
// run them: a lock one process holds keeps the other out (a bounded wait
// ends with its result, and the lock is had once let go), two processes
// updating one table at once lose nothing, and a door waiting for a lock on
// a pseudo-terminal ends with 7 when its caller hangs up meanwhile.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/os/platform.h"
#include "doorkit/program.h"
#include "doorkit/shared_file.h"
#include "doorkit/testing/child_start.h"
#include "doorkit/testing/drop_files.h"

namespace doorkit {
namespace {

using std::chrono::milliseconds;

class SharedFileProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shared-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    UsePlatform(SystemPlatform());
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string dir_;
};

TEST_F(SharedFileProcessTest, ALockHoldsBetweenTwoProcesses) {
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    FileLock lock = LockFile(Path("SCORES.DAT"), LockMode::kExclusive, milliseconds(0));
    const char held = lock.held() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    char go;
    (void)!read(release[0], &go, 1);
    lock.Release();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');

  const auto start = std::chrono::steady_clock::now();
  FileLock shut_out = LockFile(Path("scores.dat"), LockMode::kShared, milliseconds(200));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(shut_out.held());
  EXPECT_EQ(shut_out.result().outcome, SharedFileResult::Outcome::kTimedOut);
  EXPECT_EQ(shut_out.result().Describe(), "cannot lock " + Path("SCORES.DAT") + ": another node held it for 200 ms");
  EXPECT_GE(waited, milliseconds(190));  // the kit's clock counts whole milliseconds
  EXPECT_LT(waited, milliseconds(2000));
  // The holder has the whole file: a range of it is not free either.
  EXPECT_FALSE(LockFile(Path("SCORES.DAT"), LockMode::kExclusive, milliseconds(0), 500, 10).held());

  ASSERT_EQ(write(release[1], "g", 1), 1);
  FileLock had = LockFile(Path("SCORES.DAT"), LockMode::kExclusive, milliseconds(5000));
  EXPECT_TRUE(had.held()) << had.result().Describe();
  EXPECT_EQ(ExitCodeOf(holder), 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(SharedFileProcessTest, TwoProcessesUpdatingOneTableLoseNothing) {
  constexpr int kUpdates = 200;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kUpdates; ++i) {
        const SharedFileResult result = UpdateWholeFile(
            Path("COUNT.DAT"),
            [](std::string& bytes) { bytes = std::to_string((bytes.empty() ? 0 : std::stoi(bytes)) + 1) + "\n"; },
            milliseconds(10000));
        if (!result.ok()) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t child : children) EXPECT_EQ(ExitCodeOf(child), 0);
  EXPECT_EQ(Read("COUNT.DAT"), std::to_string(2 * kUpdates) + "\n");
}

// The door in the child: it waits (for a minute at most) on the lock the
// test holds, on a caller's pseudo-terminal.
[[noreturn]] void RunWaitingDoor(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  UsePlatform(SystemPlatform());
  ProgramName = "Game";
  ErrorFileName = "game.err";
  _exit(RunProgram([] {
    DoorInit("DOOR.CFG");
    PrintText(7, 1, "Waiting.");
    LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(60000));
    PrintText(7, 1, "Had it.");
    ExitDoor(0);
  }));
}

TEST_F(SharedFileProcessTest, AWaiterEndsWhenItsCallerHangsUp) {
  std::ofstream(Path("DOOR.CFG"), std::ios::binary) << "BBSNAME=Wren Valley\r\nDOORFILE=" << Path("DOOR.SYS") << "\r\n";
  std::ofstream(Path("DOOR.SYS"), std::ios::binary)
      << testing::TextDropFile(52, {{1, "COM1:"}, {4, "2"}, {10, "Pat Quill"}, {19, "30"}, {20, "GR"}});
  FileLock mine = LockFile(Path("SCORES.DAT"), LockMode::kExclusive, milliseconds(0));
  ASSERT_TRUE(mine.held());

  int master = -1;
  const pid_t pid = testing::ForkOnPty(master);
  ASSERT_GE(pid, 0);
  if (pid == 0) RunWaitingDoor(dir_);
  std::string seen;
  for (int round = 0; round < 200 && seen.find("Waiting.") == std::string::npos; ++round) {
    pollfd can_read{master, POLLIN, 0};
    if (poll(&can_read, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  ASSERT_NE(seen.find("Waiting."), std::string::npos) << seen;
  // A few of its attempts go by before the caller drops.
  usleep(150000);
  const auto start = std::chrono::steady_clock::now();
  close(master);
  EXPECT_EQ(ExitCodeOf(pid), 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
  const std::string errors = Read("game.err");
  EXPECT_TRUE(errors.starts_with("Error # 7 occured within the LockFile SUB.\r\n      * Carrier lost: ")) << errors;
  EXPECT_NE(errors.find("      * Waiting for the lock on SCORES.DAT.\r\n"), std::string::npos) << errors;
}

}  // namespace
}  // namespace doorkit
