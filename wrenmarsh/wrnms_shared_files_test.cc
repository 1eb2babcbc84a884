// End-to-end runs of the real wrnms while other processes read the board's
// files: a logon never waits for another reader, however long it holds on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "boarddata/testing/lock_probe.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

class WrnmsSharedFilesTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  // Holds a shared lock on `length` bytes at `offset` of a board file, as a
  // look-up stuck on another node would, until the test ends.
  void HoldReadLock(const std::string& relative, off_t offset, off_t length) {
    const int fd = boarddata::testing::HoldLock(root_ + "/" + relative, F_RDLCK, offset, length);
    ASSERT_GE(fd, 0) << relative << ": " << std::strerror(errno);
    held_.push_back(fd);
  }
  void TearDown() override {
    for (int fd : held_) close(fd);
    SampleInstallationTest::TearDown();
  }

  std::vector<int> held_;
};

TEST_F(WrnmsSharedFilesTest, AStuckReaderOfTheCallersRecordsNeverMakesTheLogonWait) {
  HoldReadLock("board/main/MWORK/USERS.DAT", 1024, 1024);  // user 2, the caller
  HoldReadLock("board/main/MWORK/FAREA.DAT", 0, 0);        // every area
  HoldReadLock("board/main/MWORK/MCONF.DAT", 0, 0);        // every conference
  PtyProcess door(DOORS_BIN_DIR "/wrnms", {"NONE"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  // A look-up that had to wait would have run out after 3 seconds and left
  // its note; the saved pair of the sample caller is applied as ever.
  EXPECT_EQ(Read("door/wrnms.err"), "");
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 4), 4);
}

}  // namespace
