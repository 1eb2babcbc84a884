// Locks on shared files and the whole-file update, in-process on the fake
// clock and the in-memory files (another descriptor stands for another
// node): a lock held elsewhere makes a bounded wait that ends with a clear
// result, the kit's ends reach into the wait, and the update reads fresh,
// writes in place with the length set, and says what failed.
#include "doorkit/shared_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/end_hook.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "fileseam/file_system.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using fileseam::Call;
using std::chrono::milliseconds;
using testing::MaskStamps;
using testing::TextDropFile;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nDOORFILE=DOOR.SYS\r\n";

class SharedFileTest : public testing::KitFixture {
 protected:
  void StartBoardCaller(const std::string& minutes = "30") {
    WriteFile("door.cfg", kConfig);
    WriteFile("DOOR.SYS", TextDropFile(52, {{1, "COM1:"}, {4, "3"}, {10, "Pat Quill"}, {19, minutes}, {20, "GR"}}));
    DoorInit("DOOR.CFG");
  }
  // Another node's lock on the file: a descriptor of its own.
  int HoldElsewhere(const std::string& path, fileseam::LockKind kind) {
    const int fd = fake_.files().Open(path, fileseam::kReadWrite | fileseam::kCreate, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fake_.files().LockRange(fd, 0, 0, kind), 0);
    return fd;
  }
};

TEST_F(SharedFileTest, ALockHeldElsewhereIsWaitedForUpToTheBound) {
  struct Case {
    const char* what;
    fileseam::LockKind other;
    LockMode mine;
    int64_t wait_ms;
    bool held;
    int64_t waited_ms;
  };
  const Case cases[] = {
      {"shared beside shared", fileseam::LockKind::kShared, LockMode::kShared, 1000, true, 0},
      {"exclusive beside shared", fileseam::LockKind::kShared, LockMode::kExclusive, 1000, false, 1000},
      {"shared beside exclusive", fileseam::LockKind::kExclusive, LockMode::kShared, 300, false, 300},
      {"a wait of 0 asks once", fileseam::LockKind::kExclusive, LockMode::kExclusive, 0, false, 0},
  };
  StartBoardCaller();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SCORES.DAT", "x");
    const int other = HoldElsewhere("SCORES.DAT", c.other);
    const int64_t start = fake_.clock.NowMs();
    FileLock lock = LockFile("scores.dat", c.mine, milliseconds(c.wait_ms));
    EXPECT_EQ(lock.held(), c.held);
    EXPECT_EQ(fake_.clock.NowMs() - start, c.waited_ms);
    if (!c.held) {
      EXPECT_EQ(lock.result().outcome, SharedFileResult::Outcome::kTimedOut);
      EXPECT_EQ(lock.result().Describe(), "cannot lock " + lock.result().path + ": another node held it for " +
                                              std::to_string(c.wait_ms) + " ms");
    }
    fake_.files().Close(other);
  }
}

// A lock let go meanwhile is had at the next attempt, and a FileLock's end
// lets its own go.
TEST_F(SharedFileTest, TheLockIsHadOnceTheOtherNodeLetsItGoAndGoesWithTheObject) {
  StartBoardCaller();
  WriteFile("SCORES.DAT", "x");
  // The other node's lock is there for the first three attempts.
  fake_.files().Fail(Call::kLockRange, dir() + "/SCORES.DAT", EAGAIN, 3);
  const int64_t start = fake_.clock.NowMs();
  {
    FileLock lock = LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(5000));
    EXPECT_TRUE(lock.held()) << lock.result().Describe();
    EXPECT_EQ(fake_.clock.NowMs() - start, 3 * kLockRetryMs.count());
    const int again = fake_.files().Open("SCORES.DAT", fileseam::kReadWrite);
    EXPECT_EQ(fake_.files().LockRange(again, 0, 0, fileseam::LockKind::kShared), -EAGAIN);
    fake_.files().Close(again);
  }
  const int after = fake_.files().Open("SCORES.DAT", fileseam::kReadWrite);
  EXPECT_EQ(fake_.files().LockRange(after, 0, 0, fileseam::LockKind::kExclusive), 0);
  fake_.files().Close(after);
}

TEST_F(SharedFileTest, ByteRangesApartDoNotMeet) {
  StartBoardCaller();
  WriteFile("PLAYERS.DAT", std::string(400, 'p'));
  const int other = fake_.files().Open("PLAYERS.DAT", fileseam::kReadWrite);
  ASSERT_EQ(fake_.files().LockRange(other, 0, 100, fileseam::LockKind::kExclusive), 0);
  EXPECT_TRUE(LockFile("PLAYERS.DAT", LockMode::kExclusive, milliseconds(0), 100, 100).held());
  EXPECT_FALSE(LockFile("PLAYERS.DAT", LockMode::kExclusive, milliseconds(0), 50, 100).held());
  fake_.files().Close(other);
}

// The kit's ends reach into the wait: the caller hanging up, the time limit.
TEST_F(SharedFileTest, TheWaitEndsAsEveryKitWaitDoes) {
  struct Case {
    const char* what;
    const char* minutes;
    bool hang_up;
    int exit_code;
    const char* error_file;
  };
  const Case cases[] = {
      {"the time limit", "1", false, 3,
       "Error # 3 occured within the LockFile SUB.\r\n      * Time limit exceeded!\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n"},
      // Last: the fake caller stays gone.
      {"a hang-up", "30", true, 7,
       "Error # 7 occured within the LockFile SUB.\r\n      * Carrier lost: the line has hung up.\r\n"
       "      * Waiting for the lock on SCORES.DAT.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files().Remove("test.err");
    WriteFile("SCORES.DAT", "x");
    const int other = HoldElsewhere("SCORES.DAT", fileseam::LockKind::kExclusive);
    const int64_t start = fake_.clock.NowMs();
    EXPECT_EQ(Run([&] {
                StartBoardCaller(c.minutes);
                if (c.hang_up) fake_.console.HangUp();
                LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(600000));
              }),
              c.exit_code);
    EXPECT_LT(fake_.clock.NowMs() - start, 600000);
    EXPECT_EQ(MaskStamps(ReadFile("test.err")), c.error_file);
    fake_.files().Close(other);
    EndSession();
  }
}

// A lock the door holds goes with the kit's end: the end unwinds the door's
// stack, and the FileLock's destructor lets the lock go.
TEST_F(SharedFileTest, ALockHeldAtTheCallersHangUpIsLetGo) {
  WriteFile("SCORES.DAT", "x");
  EXPECT_EQ(Run([&] {
              StartBoardCaller();
              FileLock lock = LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(0));
              EXPECT_TRUE(lock.held());
              fake_.console.EndInput();
              for (;;) GetKey();
            }),
            7);
  const int other = fake_.files().Open("SCORES.DAT", fileseam::kReadWrite);
  EXPECT_EQ(fake_.files().LockRange(other, 0, 0, fileseam::LockKind::kExclusive), 0);
  fake_.files().Close(other);
}

// A game saves its player in the end hook, where another node may hold the
// table's lock a moment. There the lock's wait still sleeps between its
// attempts (also with the caller gone, when the hook's pauses return at
// once) and keeps to the hook's time, kEndHookTime, whatever wait the door
// asked for.
TEST_F(SharedFileTest, ALockWaitInTheEndHookSleepsAndKeepsToTheHooksTime) {
  struct Case {
    const char* what;
    bool hang_up;
    int exit_code;
  };
  const Case cases[] = {
      {"the door's own exit", false, 0},
      // Last: the fake caller stays gone.
      {"a hang-up", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SCORES.DAT", "x");
    const int other = HoldElsewhere("SCORES.DAT", fileseam::LockKind::kExclusive);
    // Should the wait not sleep, the fake clock stands still: a jump after
    // many attempts ends it, and the checks below fail instead of a hang.
    fake_.files().During(
        Call::kLockRange, "SCORES.DAT", [&] { fake_.clock.Advance(600000); }, 1000);
    fake_.files().ClearCalls();
    std::optional<SharedFileResult> result;
    int64_t hook_ms = 0;
    EXPECT_EQ(Run([&] {
                StartBoardCaller();
                SetEndHook([&](const SessionEnd&) {
                  const int64_t start = fake_.clock.NowMs();
                  result = LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(60000)).result();
                  hook_ms = fake_.clock.NowMs() - start;
                });
                if (c.hang_up) {
                  fake_.console.EndInput();
                  for (;;) GetKey();
                }
                ExitDoor(0);
              }),
              c.exit_code);
    SetEndHook({});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, SharedFileResult::Outcome::kTimedOut);
    EXPECT_GT(hook_ms, 0);
    EXPECT_LE(hook_ms, kEndHookTime.count());
    EXPECT_EQ(result->waited_ms, hook_ms);
    EXPECT_LE(fake_.files().RecordsOf(Call::kLockRange).size(),
              static_cast<size_t>(hook_ms / kLockRetryMs.count() + 2));
    fake_.files().Close(other);
    EndSession();
  }
}

TEST_F(SharedFileTest, TheUpdateReadsFreshAndWritesInPlaceWithTheLengthSet) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file
    std::string (*change)(std::string);
    const char* after;
    bool writes;
  };
  const Case cases[] = {
      {"a missing file is made", nullptr, [](std::string) { return std::string("ADA 100\n"); }, "ADA 100\n", true},
      {"grows", "ADA 100\n", [](std::string s) { return s + "BO 90\n"; }, "ADA 100\nBO 90\n", true},
      {"shrinks", "ADA 100\nBO 90\n", [](std::string) { return std::string("CY 5\n"); }, "CY 5\n", true},
      {"emptied", "ADA 100\n", [](std::string) { return std::string(); }, "", true},
      {"unchanged, not written", "ADA 100\n", [](std::string s) { return s; }, "ADA 100\n", false},
  };
  StartBoardCaller();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files().Remove("SCORES.DAT");
    if (c.before) WriteFile("SCORES.DAT", c.before);
    fake_.files().ClearCalls();
    const SharedFileResult result = UpdateWholeFile(
        "SCORES.DAT", [&](std::string& bytes) { bytes = c.change(bytes); }, milliseconds(100));
    EXPECT_TRUE(result.ok()) << result.Describe();
    EXPECT_EQ(ReadFile("SCORES.DAT"), c.after);
    EXPECT_EQ(fake_.files().RecordsOf(Call::kTruncate).size(), c.writes ? 1u : 0u);
  }
}

// A file of 100 000 bytes is read to its end, whatever each read gives.
TEST_F(SharedFileTest, TheUpdateReadsAFileLargerThanOneRead) {
  StartBoardCaller();
  std::string big(100000, 'a');
  big.back() = 'z';
  WriteFile("BIG.DAT", big);
  std::string seen;
  EXPECT_TRUE(UpdateWholeFile(
                  "BIG.DAT", [&](std::string& bytes) { seen = bytes; }, milliseconds(0))
                  .ok());
  EXPECT_EQ(seen, big);
}

TEST_F(SharedFileTest, AFailedUpdateSaysWhichCallAndWhy) {
  struct Case {
    const char* what;
    Call call;
    int error;
    const char* call_name;
    const char* reason;
  };
  const Case cases[] = {
      {"the open", Call::kOpen, EACCES, "open", "Permission denied"},
      {"the read", Call::kReadAt, EIO, "pread", "Input/output error"},
      {"the write", Call::kWriteAt, ENOSPC, "pwrite", "No space left on device"},
      {"the length", Call::kTruncate, EIO, "ftruncate", "Input/output error"},
  };
  StartBoardCaller();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SCORES.DAT", "ADA 100\n");
    fake_.files().Fail(c.call, dir() + "/SCORES.DAT", c.error);
    const SharedFileResult result = UpdateWholeFile(
        "SCORES.DAT", [](std::string& bytes) { bytes += "BO 90\n"; }, milliseconds(0));
    EXPECT_EQ(result.outcome, SharedFileResult::Outcome::kFailed);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.Describe(), "cannot " + std::string(c.call_name) + " " + result.path + ": " + c.reason);
    EXPECT_TRUE(result.path.ends_with("/SCORES.DAT") || result.path == "SCORES.DAT") << result.path;
    // Nothing is left locked.
    EXPECT_TRUE(LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(0)).held());
  }
}

TEST_F(SharedFileTest, AnExceptionInTheChangeLeavesTheFileAndLetsTheLockGo) {
  StartBoardCaller();
  WriteFile("SCORES.DAT", "ADA 100\n");
  EXPECT_THROW(UpdateWholeFile(
                   "SCORES.DAT",
                   [](std::string& bytes) {
                     bytes = "half";
                     throw std::runtime_error("bad table");
                   },
                   milliseconds(0)),
               std::runtime_error);
  EXPECT_EQ(ReadFile("SCORES.DAT"), "ADA 100\n");
  EXPECT_TRUE(LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(0)).held());
}

// On a network file system the cached pages go after the lock and the data
// is synced before it is let go; on a local disk neither call is made.
TEST_F(SharedFileTest, ANetworkFileSystemGetsTheDropAndTheSync) {
  struct Case {
    const char* what;
    int64_t magic;
    bool network;
  };
  const Case cases[] = {{"ext4", 0xEF53, false}, {"NFS", 0x6969, true}};
  StartBoardCaller();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files().PutOnFileSystem(dir(), c.magic);
    WriteFile("SCORES.DAT", "ADA 100\n");
    fake_.files().ClearCalls();
    EXPECT_TRUE(UpdateWholeFile(
                    "SCORES.DAT", [](std::string& bytes) { bytes += "BO 90\n"; }, milliseconds(0))
                    .ok());
    { FileLock lock = LockFile("SCORES.DAT", LockMode::kExclusive, milliseconds(0)); }
    EXPECT_EQ(fake_.files().RecordsOf(Call::kDropCache).size(), c.network ? 2u : 0u);
    EXPECT_EQ(fake_.files().RecordsOf(Call::kSyncData).size(), c.network ? 2u : 0u);
  }
}

}  // namespace
}  // namespace doorkit
