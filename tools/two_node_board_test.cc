// A two-node sample board as a sysop sets it up: `wrnboard sample` with two
// nodes, one door directory with a configuration file for each node, and
// both doors run on each node for that node's own caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/testing/program_run.h"

namespace boardtools {
namespace {

using testing::LastLine;
using testing::ProgramRun;
using testing::RunShellCommand;

class TwoNodeBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/two-nodes-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_EQ(Run("wrnboard sample board/main board/node1 board/node2").exit_code, 0);
    ASSERT_EQ(std::system(("cp -r '" DOORS_SOURCE_DIR "/examples/door' '" + root_ + "/door'").c_str()), 0);
    std::ifstream in(root_ + "/door/DOOR.CFG", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(root_ + "/door/DOOR.CFG");
    for (const std::string node : {"1", "2"}) {
      std::string config = text.str();
      const std::string from = "THISNODE=../board/node1";
      config.replace(config.find(from), from.size(), "THISNODE=../board/node" + node);
      std::ofstream(root_ + "/door/NODE" + node + ".CFG", std::ios::binary) << config;
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A program of the build, run in the test's root (or `where` below it).
  ProgramRun Run(const std::string& command, const std::string& where = "", const std::string& input = "") const {
    return RunShellCommand("cd '" + root_ + "/" + where + "' && printf '" + input + "' | " DOORS_BIN_DIR "/" + command +
                           " 2>&1");
  }
  bool Shows(const std::string& dir_and_file, const std::string& field) const {
    return Run("wrnboard show " + dir_and_file).out.find(field + "\n") != std::string::npos;
  }

  std::string root_;
};

TEST_F(TwoNodeBoardTest, BothDoorsRunOnEachNodeForItsOwnCaller) {
  // The check reads each node's configuration in a section of its own.
  const ProgramRun check = Run("wrnboard check door");
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("With NODE1.CFG"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("With NODE2.CFG"), std::string::npos) << check.out;

  // Node 1's caller is Ada Reed (saved 4 and 4, granted both), node 2's Ben
  // Marsh (level 10, saved 2 and 3, beyond his level: both fall back to 1).
  // Without DOORFILE= each run is local and asks the name: Enter.
  struct Case {
    const char* config;
    const char* node;
    const char* area;
    const char* conference;
  };
  const Case cases[] = {
      {"NODE1.CFG", "board/node1", "CurrentFileArea = 4", "CurrentConference = 4"},
      {"NODE2.CFG", "board/node2", "CurrentFileArea = 1", "CurrentConference = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    EXPECT_EQ(Run("wrnms " + std::string(c.config), "door", "\\r").exit_code, 0);
    EXPECT_TRUE(Shows(std::string(c.node) + " DOORS.TMP", c.area));
    EXPECT_TRUE(Shows(std::string(c.node) + " DOORS.TMP", c.conference));
  }
  // Wrenfield on node 2 saves node 2's current pair for Ben Marsh, user 3.
  EXPECT_EQ(Run("wrnfd NODE2.CFG", "door", "\\r16").exit_code, 0);
  EXPECT_TRUE(Shows("board/main USERS.DAT 3", "SavedFileArea = 1"));
  EXPECT_TRUE(Shows("board/main USERS.DAT 3", "SavedConference = 1"));
  EXPECT_TRUE(Shows("board/main USERS.DAT 2", "SavedFileArea = 4"));  // node 1's caller untouched
  EXPECT_FALSE(std::filesystem::exists(root_ + "/door/wrnfd.err"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/door/wrnms.err"));
}

}  // namespace
}  // namespace boardtools
