// End-to-end runs of the real wrnfd while other processes use the board's
// files: a record lock held past the lock wait, a caller who hangs up during
// that wait, and a user file cut short or removed behind the door's back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "boarddata/testing/lock_probe.h"
#include "doorcommon/testing/sample_installation.h"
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

}  // namespace
