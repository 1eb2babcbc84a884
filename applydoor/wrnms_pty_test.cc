// End-to-end runs of the real wrnms on a pseudo-terminal, on the sample
// board that wrnboard makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

class WrnmsTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wrnms-pty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const std::string setup = "cp -r '" DOORS_SOURCE_DIR "/examples/door' '" + root_ + "/door' && '" +
                              std::string(DOORS_BIN_DIR) + "/wrnboard' sample '" + root_ + "/board/main' '" +
                              root_ + "/board/node1' >/dev/null";
    ASSERT_EQ(std::system(setup.c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  std::string Read(const std::string& path) const {
    std::ifstream in(root_ + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int16_t HandoffField(size_t offset) const {
    const std::string bytes = Read("board/node1/NWORK/DOORS.TMP");
    return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(offset)) |
                                (static_cast<uint8_t>(bytes.at(offset + 1)) << 8));
  }
  int Run(const std::vector<std::string>& args) {
    PtyProcess door(DOORS_BIN_DIR "/wrnms", args, root_ + "/door", {"LANG=C.UTF-8"});
    const int code = door.WaitForExit();
    const termios settings = door.TerminalSettings();
    EXPECT_TRUE((settings.c_lflag & ICANON) && (settings.c_lflag & ECHO)) << "terminal left raw";
    return code;
  }
  void Set(const std::string& what) {
    const std::string command = "'" + std::string(DOORS_BIN_DIR) + "/wrnboard' set '" + root_ + "/board/" + what +
                                " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  std::string root_;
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
  Set("main' USERS.DAT 2 SecurityLevel 10");  // now below both levels of area 4 and conference 4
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
