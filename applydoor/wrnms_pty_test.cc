// End-to-end runs of the real wrnms on a pseudo-terminal, on the sample
// board that wrnboard makes.
#include <gtest/gtest.h>

#include <cstdio>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

class WrnmsTerminalTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  int16_t HandoffField(size_t offset) const { return Int16In("board/node1/NWORK/DOORS.TMP", offset); }
  int Run(const std::vector<std::string>& args) {
    PtyProcess door(DOORS_BIN_DIR "/wrnms", args, DoorDir(), {"LANG=C.UTF-8"});
    const int code = door.WaitForExit();
    const termios settings = door.TerminalSettings();
    EXPECT_TRUE((settings.c_lflag & ICANON) && (settings.c_lflag & ECHO)) << "terminal left raw";
    return code;
  }
};

TEST_F(WrnmsTerminalTest, AppliesTheSavedPairAtLogon) {
  // The sample caller, user 2, saved private file area 4 and private
  // conference 4, and may use both.
  const std::string before = Read("board/node1/NWORK/DOORS.TMP");
  EXPECT_EQ(Run({"NONE"}), 0);
  EXPECT_EQ(HandoffField(2), 4);
  EXPECT_EQ(HandoffField(4), 4);
  const std::string after = Read("board/node1/NWORK/DOORS.TMP");
  EXPECT_EQ(after.substr(6), before.substr(6));
  EXPECT_EQ(Read("door/wrnms.err"), "");
}

TEST_F(WrnmsTerminalTest, FallsBackToOneForWhatTheCallerLost) {
  Wrnboard("set '" + root_ + "/board/main' USERS.DAT 2 SecurityLevel 10");  // now below both levels of area 4 and conference 4
  EXPECT_EQ(Run({"NONE"}), 0);
  EXPECT_EQ(HandoffField(2), 1);
  EXPECT_EQ(HandoffField(4), 1);
}

TEST_F(WrnmsTerminalTest, InstallationErrorIsLogged) {
  std::remove((root_ + "/door/exclude.sec").c_str());
  EXPECT_EQ(Run({"NONE"}), 5);
  EXPECT_TRUE(Read("door/wrnms.err").starts_with("Error 5 - file 'EXCLUDE.SEC' missing. ")) << Read("door/wrnms.err");
}

}  // namespace
