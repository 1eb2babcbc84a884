// End-to-end runs of the real wrnfd while other processes use the board's
// files: a record lock held past the lock wait, a caller who hangs up during
// that wait, and a user file cut short or removed behind the door's back,
// also while the door's write of the caller's record is stalled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "boarddata/testing/lock_probe.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/missing_program.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

constexpr off_t kUserRecordLength = 1024;
constexpr off_t kSavedFileAreaOffset = 416;  // within a user record

class WrnfdSharedFilesTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  std::string UsersPath() const { return root_ + "/board/main/MWORK/USERS.DAT"; }
  int16_t SavedFileAreaOfCaller() const {
    return Int16In("board/main/MWORK/USERS.DAT", kUserRecordLength + kSavedFileAreaOffset);
  }

  // Holds a write lock on the sample caller's user record (user 2), as a
  // stuck process on another node would, until the test ends.
  void HoldCallerRecordLock() {
    holder_ = boarddata::testing::HoldLock(UsersPath(), F_WRLCK, kUserRecordLength, kUserRecordLength);
    ASSERT_GE(holder_, 0) << std::strerror(errno);
  }
  void TearDown() override {
    if (holder_ >= 0) close(holder_);
    SampleInstallationTest::TearDown();
  }

  // Starts the door as the sample caller and asks for file area 3, the
  // choice that writes the caller's record.
  void ChooseFileArea3(PtyProcess& door) {
    ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
    door.Send("2");
    ASSERT_TRUE(door.WaitFor("file areas.")) << door.output();
    door.Send("3\r");
  }

  int holder_ = -1;
  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_F(WrnfdSharedFilesTest, ALockWaitThatRunsOutIsNotedAndTheChoiceStillStored) {
  HoldCallerRecordLock();
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ChooseFileArea3(door);
  ASSERT_TRUE(door.WaitFor("Your choice", 10000, door.output().size())) << door.output();
  door.Send("6");
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();

  const std::string log = Read("door/wrnfd.err");
  EXPECT_TRUE(log.starts_with("Note - Lock wait ran out: ")) << log;
  EXPECT_NE(log.find("USERS.DAT record 2"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("\r\n")) << log;
  EXPECT_EQ(SavedFileAreaOfCaller(), 3);
}

TEST_F(WrnfdSharedFilesTest, AHangUpDuringALockWaitEndsTheDoorAndWritesNothing) {
  HoldCallerRecordLock();
  PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  ChooseFileArea3(door);
  door.Drain(300);  // the door is in its lock wait now
  door.HangUp();
  // The lock is never let go, so a door that waited the lock out first would
  // still be waiting; one that watches the line is gone within a second.
  EXPECT_EQ(door.WaitForExit(2000), 7) << door.output();
  EXPECT_EQ(SavedFileAreaOfCaller(), 4);  // as the sample board has it
  // The report names the lock the door was waiting for, by the path the
  // door has it (MAINNODE=../board/main).
  const std::string log = Read("door/wrnfd.err");
  EXPECT_NE(log.find("Error # 7 occured within the Pause SUB.\r\n      * Carrier lost: "), std::string::npos) << log;
  EXPECT_NE(
      log.find("\r\n      * Waiting for the lock of USERS.DAT record 2 (../board/main/MWORK/USERS.DAT).\r\n  At "),
      std::string::npos)
      << log;
}

TEST_F(WrnfdSharedFilesTest, AUserFileCutShortOrRemovedIsNeverExtendedOrMadeAgain) {
  struct Case {
    const char* what;
    bool remove;
  };
  for (const Case c : {Case{"cut to user 1", false}, Case{"removed", true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PtyProcess door(wrnfd_, {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
    ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
    if (c.remove) {
      ASSERT_EQ(std::remove(UsersPath().c_str()), 0);
    } else {
      ASSERT_EQ(truncate(UsersPath().c_str(), kUserRecordLength), 0);
    }
    door.Send("2");
    ASSERT_TRUE(door.WaitFor("file areas.")) << door.output();
    door.Send("3\r");
    EXPECT_EQ(door.WaitForExit(), 15) << door.output();
    EXPECT_TRUE(Read("door/wrnfd.err").starts_with("Error 15 - ")) << Read("door/wrnfd.err");
    struct stat info;
    if (c.remove) {
      EXPECT_NE(stat(UsersPath().c_str(), &info), 0) << "USERS.DAT was made again";
    } else {
      ASSERT_EQ(stat(UsersPath().c_str(), &info), 0);
      EXPECT_EQ(info.st_size, kUserRecordLength);
    }
  }
}

// strace, where it is installed and may trace here (.ci/run installs it).
std::string TracerOrEmpty() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (access(path, X_OK) != 0) continue;
    if (std::system((std::string(path) + " -o /dev/null true >/dev/null 2>&1").c_str()) != 0) return "";
    return path;
  }
  return "";
}

// The door's write of the caller's record stalls on its way into the system
// (strace delays the first pwrite, which is that write) while another
// process cuts USERS.DAT short. A cut past the caller's record changes
// nothing of it: the choice is stored and the door stays at its menu. A cut
// into it is found by the length taken right after the write: error 15,
// logged with the lengths, and the file left no longer than the cut left it.
TEST_F(WrnfdSharedFilesTest, AUserFileCutShortDuringAStalledWriteEndsAsError15OnlyWhenTheRecordIsCut) {
  if (!doorkit::testing::ProgramInstalled("strace")) {
    DOORS_SKIP_FOR_MISSING_PROGRAM("strace is missing (apt-get install strace); it stalls the door's write");
  }
  const std::string strace = TracerOrEmpty();
  if (strace.empty()) GTEST_SKIP() << "strace cannot trace here; it stalls the door's write";
  struct Case {
    const char* what;
    off_t cut_to;
    off_t length_after;
    std::string detail;  // the error file's line of the cut, "" when the choice is stored
  };
  const Case cases[] = {
      {"cut past the caller's record", 5 * kUserRecordLength, 5 * kUserRecordLength, ""},
      // Inside the caller's record, past the field the choice changes: the
      // file stays as the cut left it.
      {"cut inside the caller's record", kUserRecordLength + 500, kUserRecordLength + 500,
       "was cut short while it was written: the file went from 6144 to 1524 bytes"},
      // The one moment no check closes: the cut lands between the length
      // taken and the stalled pwrite, whose two bytes then stand past the
      // cut. The length taken next finds the file ending at them, and the
      // door cuts it back to the record's start, where the cut left it.
      {"cut before the caller's record", kUserRecordLength, kUserRecordLength,
       "was cut short below the bytes being written: the file was 6144 bytes, and the door cut it back to 1024, "
       "the record's start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PtyProcess door(strace,
                    // (The leak check of the sanitizer build cannot run under a
                    // tracer, hence ASAN_OPTIONS.)
                    {"-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=pwrite64", "-e",
                     "inject=pwrite64:delay_enter=2000000:when=1", wrnfd_, "NONE"},
                    DoorDir(), {"LANG=C.UTF-8"});
    ChooseFileArea3(door);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the write is stalled now
    ASSERT_EQ(truncate(UsersPath().c_str(), c.cut_to), 0);
    if (c.detail.empty()) {
      ASSERT_TRUE(door.WaitFor("Your choice", 10000, door.output().size())) << door.output();
      door.Send("6");
      EXPECT_EQ(door.WaitForExit(), 0) << door.output();
      EXPECT_EQ(SavedFileAreaOfCaller(), 3);
      EXPECT_EQ(Read("door/wrnfd.err"), "");
    } else {
      EXPECT_EQ(door.WaitForExit(), 15) << door.output();
      const std::string log = Read("door/wrnfd.err");
      EXPECT_TRUE(log.starts_with("Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. ")) << log;
      EXPECT_NE(log.find("\r\n      * USERS.DAT record 2 (bytes 1024 to 2047) " + c.detail +
                         " (../board/main/MWORK/USERS.DAT).\r\n"),
                std::string::npos)
          << log;
    }
    struct stat info;
    ASSERT_EQ(stat(UsersPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_size, c.length_after);
  }
}

// A board file's call fails after the caller has hung up: strace stalls
// the call on its way into the system (as a file server cut off from the
// node does), the caller hangs up meanwhile, and the call then fails. The
// board sees exit 7, not 20; the error file has the carrier's line and the
// failure (for a close after the write, also that the change may not have
// been stored); DOORS.TMP, which comes after USERS.DAT, is not touched.
TEST_F(WrnfdSharedFilesTest, ABoardFileFailingAfterTheCallerHungUpEndsWithSeven) {
  if (!doorkit::testing::ProgramInstalled("strace")) {
    DOORS_SKIP_FOR_MISSING_PROGRAM("strace is missing (apt-get install strace); it makes the file call fail");
  }
  const std::string strace = TracerOrEmpty();
  if (strace.empty()) GTEST_SKIP() << "strace cannot trace here; it makes the file call fail";
  struct Case {
    const char* what;
    const char* call;
    const char* inject;  // error, stall and which call of USERS.DAT's
    std::string failure;
    std::string detail;        // the line after the failure, "" for none
    int16_t saved_area_after;  // 4 as the sample board has it, 3 once the write went through
  };
  const std::string users = "../board/main/MWORK/USERS.DAT";
  const Case cases[] = {
      // The one pwrite of USERS.DAT is the caller's record.
      {"the record's write fails", "pwrite64", "pwrite64:error=EIO:delay_enter=1500000:when=1",
       "UsersWriteClose: cannot write " + users + ": Input/output error", "", 4},
      // The first close of USERS.DAT ends the look-up at the start; the
      // second is the write's.
      {"the close after the write fails", "close", "close:error=EBADFD:delay_enter=1500000:when=2",
       "UsersWriteClose: cannot close " + users + ": File descriptor in bad state",
       "      * The change to USERS.DAT record 2 (", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::string handoff_before = Read("board/node1/NWORK/DOORS.TMP");
    ASSERT_FALSE(handoff_before.empty());
    PtyProcess door(strace,
                    {"-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-P", UsersPath(), "-e",
                     std::string("trace=") + c.call, "-e", std::string("inject=") + c.inject, wrnfd_, "NONE"},
                    DoorDir(), {"LANG=C.UTF-8"});
    ChooseFileArea3(door);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the call is stalled now
    door.HangUp();
    EXPECT_EQ(door.WaitForExit(), 7) << door.output();
    const std::string log = Read("door/wrnfd.err");
    EXPECT_TRUE(log.starts_with("Error # 7 occured within the DoorKit SUB.\r\n      * Carrier lost: ")) << log;
    EXPECT_NE(log.find("\r\n      * A board file failed meanwhile: " + c.failure + ".\r\n"), std::string::npos) << log;
    if (!c.detail.empty()) {
      EXPECT_NE(log.find(".\r\n" + c.detail), std::string::npos) << log;
      EXPECT_NE(log.find(") may not have been stored: closing " + users + " failed: File descriptor in bad state; "),
                std::string::npos)
          << log;
    }
    EXPECT_EQ(log.find("Error 20"), std::string::npos) << log;
    EXPECT_EQ(SavedFileAreaOfCaller(), c.saved_area_after);
    EXPECT_EQ(Read("board/node1/NWORK/DOORS.TMP"), handoff_before);
  }
}

}  // namespace
