// wrnboard check on a door directory with a node file for each of three
// nodes, as a sysop makes them by copying one: sound files are all well, a
// line left unchanged in a copy is named with both files.
#include "tools/node_files_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/testing/program_run.h"

namespace boardtools {
namespace {

using testing::LastLine;
using testing::ProgramRun;
using testing::RunShellCommand;

// Runs the built wrnboard through the shell on throwaway directories and judges it by its exit
// code and output. The fixture lays out a board and a door directory side by side, with three
// sound node files. One test checks them as they are; another spoils them in a different way for
// each entry of a table and looks for the expected messages. The last test stands apart from the
// fixture and has wrnboard make the node files itself.
constexpr const char* kAllIsWell = "All is well: nothing here would make a door fail.";

// The members are public because the lambdas in the table of cases, which are not part of the
// class, call them on the running test.
class NodeFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A writable array, since mkdtemp puts the name it chose over the X's in place.
    char pattern[] = "/tmp/node-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The steps are joined by &&, so a failure in one of them fails the setup. door does not exist
    // yet, so cp -r makes it the copy itself and not a directory holding one. DOOR.CFG goes
    // because its THISNODE is the one NODE1.CFG gets.
    ASSERT_EQ(std::system(("cd '" + root_ +
                           "' && '" DOORS_BIN_DIR
                           "/wrnboard' sample board/main board/node1 board/node2 board/node3 >/dev/null && cp -r '" +
                           DOORS_SOURCE_DIR "/examples/door' door && rm door/DOOR.CFG")
                              .c_str()),
              0);
    for (int node = 1; node <= 3; ++node) {
      Write(node,
            NodeFile("../board/node" + std::to_string(node), "../board/node" + std::to_string(node) + "/DOOR.SYS"));
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The sample's configuration as a node's file: its THISNODE, and the
  // DOORFILE= line added.
  static std::string NodeFile(const std::string& this_node, const std::string& drop_file) {
    // Read as binary so that the file's own line ends stay as they are.
    std::ifstream in(DOORS_SOURCE_DIR "/examples/door/DOOR.CFG", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string from = "THISNODE=../board/node1";
    // The sample must contain this very text: otherwise find gives npos and replace throws, so a
    // changed sample cannot pass unnoticed. The line added below also relies on the sample ending
    // with a line break.
    config.replace(config.find(from), from.size(), "THISNODE=" + this_node);
    return config + "DOORFILE=" + drop_file + "\r\n";
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // wrnboard reads it. A node file already there is replaced.
  void Write(int node, const std::string& text) const {
    std::ofstream(root_ + "/door/NODE" + std::to_string(node) + ".CFG", std::ios::binary) << text;
  }
  // The path is taken from the root, not from door, and its directory must exist, as the stream
  // makes none.
  void WriteFile(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ + "/" + relative, std::ios::binary) << text;
  }
  // The check runs inside door, from where ../board/node1 leads to the board's directory. Error
  // output is merged in, so failure messages show it too.
  ProgramRun Check() const {
    return RunShellCommand("cd '" + root_ + "/door' && '" DOORS_BIN_DIR "/wrnboard' check 2>&1");
  }

  std::string root_;
};

TEST_F(NodeFilesTest, SoundNodeFilesAreAllWell) {
  const ProgramRun run = Check();
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("The 3 configuration files held against each other: none shares a THISNODE or a drop file "
                         "with another.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(LastLine(run.out), kAllIsWell) << run.out;
}

struct CrossedCase {
  const char* name;
  // Gets the fixture as const: it changes the files on disk, not the test object.
  std::function<void(const NodeFilesTest&)> crosses;
  bool problem;                    // fails the check, or only a note
  std::vector<std::string> named;  // in the output, in this order
};

const CrossedCase kCrossed[] = {
    {"NODE2.CFG copied from NODE1.CFG with THISNODE left",
     [](const NodeFilesTest& t) { t.Write(2, NodeFilesTest::NodeFile("../board/node1", "../board/node2/DOOR.SYS")); },
     true,
     {"  problem: NODE1.CFG and NODE2.CFG give the same THISNODE, \"../board/node1\", so both nodes take their "
      "caller from that node's DOORS.TMP",
      "give each node file the THISNODE= of its own node's directory"}},
    {"the same THISNODE written another way, in another case",
     [](const NodeFilesTest& t) {
       // Matching this with ../board/node2 takes a search without regard to case as well as
       // folding "." and the last "/". The expected text stops after "both " because the absolute
       // path that follows holds the random directory name.
       t.Write(3, NodeFilesTest::NodeFile("../BOARD/./Node2/", "../board/node3/DOOR.SYS"));
     },
     true,
     {"  problem: NODE2.CFG and NODE3.CFG give the same THISNODE, \"../board/node2\" in NODE2.CFG and "
      "\"../BOARD/./Node2/\" in NODE3.CFG, both "}},
    {"the same THISNODE through a symbolic link",
     [](const NodeFilesTest& t) {
       // The link's target is relative to the link's own directory, so board/first leads to
       // board/node1. The names differ, and only device and inode show them to be the same place.
       std::filesystem::create_directory_symlink("node1", t.root_ + "/board/first");
       t.Write(3, NodeFilesTest::NodeFile("../board/first", "../board/node3/DOOR.SYS"));
     },
     true,
     {"  problem: NODE1.CFG and NODE3.CFG give the same THISNODE"}},
    {"node 1's DOORFILE= in NODE2.CFG",
     [](const NodeFilesTest& t) { t.Write(2, NodeFilesTest::NodeFile("../board/node2", "../board/node1/DOOR.SYS")); },
     true,
     {"  problem: NODE1.CFG and NODE2.CFG name the same drop file, \"../board/node1/DOOR.SYS\", so both nodes run on "
      "the caller the board last wrote there",
      "give each node file the DOORFILE= of its own node's drop file",
      // and it lies in node 1's directory
      "  note: NODE2.CFG names the drop file \"../board/node1/DOOR.SYS\", which lies in NODE1.CFG's node directory"}},
    {"the same drop file there now, named in another case",
     [](const NodeFilesTest& t) {
       // The file has to exist here, so that door.sys is found as DOOR.SYS and both paths have a
       // status to compare.
       t.WriteFile("board/node3/DOOR.SYS", "COM0:\r\n");
       t.Write(1, NodeFilesTest::NodeFile("../board/node1", "../board/node3/door.sys"));
     },
     true,
     {"  problem: NODE1.CFG and NODE3.CFG name the same drop file"}},
    {"a drop file in another node's directory, named by no other file",
     [](const NodeFilesTest& t) { t.Write(3, NodeFilesTest::NodeFile("../board/node3", "../board/node2/DOOR32.SYS")); },
     false,
     {"  note: NODE3.CFG names the drop file \"../board/node2/DOOR32.SYS\", which lies in NODE2.CFG's node directory "
      "(THISNODE \"../board/node2\"): check that it is the drop file the board writes for NODE3.CFG's node"}},
    {"the sample's DOOR.CFG left beside the node files",
     [](const NodeFilesTest& t) {
       // The setup removed this file, so the copy finds no target in its way; copy_file fails on
       // an existing one.
       std::filesystem::copy_file(DOORS_SOURCE_DIR "/examples/door/DOOR.CFG", t.root_ + "/door/DOOR.CFG");
     },
     true,
     {"  problem: DOOR.CFG and NODE1.CFG give the same THISNODE",
      "a DOOR.CFG left from the sample beside the node files is best removed"}},
};

TEST_F(NodeFilesTest, CrossedNodeFilesAreNamedTogether) {
  for (const CrossedCase& c : kCrossed) {
    SCOPED_TRACE(c.name);
    // Each case needs fresh sound files, or the damage of the one before would show up in it. The
    // first TearDown clears what the framework set up, and the framework clears the last case's
    // directory.
    TearDown();
    SetUp();
    c.crosses(*this);
    const ProgramRun run = Check();
    EXPECT_EQ(run.exit_code, c.problem ? 1 : 0) << run.out;
    // The search starts at this heading, so the same words in an earlier part of the output do not
    // count. A run with nothing shared prints "none shares" after the colon and does not match.
    size_t from = run.out.find("configuration files held against each other:\n");
    EXPECT_NE(from, std::string::npos) << run.out;
    for (const std::string& text : c.named) {
      const size_t at = run.out.find(text, from);
      EXPECT_NE(at, std::string::npos) << text << "\nin\n" << run.out;
      // The next text is sought from the start of this match, which enforces the order. After a
      // miss the position stays, so the remaining texts are still tried.
      if (at != std::string::npos) from = at;
    }
  }
}

// wrnboard sample given the door directory lays it out for the board it
// makes: one node file per node from the sample's DOOR.CFG, which goes, and
// the check finds them sound. A node file there already is kept.
TEST(SampleNodeFilesTest, OneNodeFilePerNodeAndNoDoorCfgLeft) {
  char pattern[] = "/tmp/sample-door-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  const auto run = [&](const std::string& command) {
    return RunShellCommand("cd '" + root + "' && " + command + " 2>&1");
  };
  // The "/." copies the contents of the example into the door directory just made, not a second
  // door below it.
  ASSERT_EQ(run("mkdir -p door && cp -r '" DOORS_SOURCE_DIR "/examples/door/.' door/").exit_code, 0);
  // Put there beforehand, so one run shows both a file being made and a file being kept.
  std::ofstream(root + "/door/NODE2.CFG", std::ios::binary) << "kept\r\n";
  const ProgramRun sample =
      run("'" DOORS_BIN_DIR "/wrnboard' sample --door door board/main board/node1 board/node2 board/node3");
  EXPECT_EQ(sample.exit_code, 0) << sample.out;
  EXPECT_NE(sample.out.find("Made door/NODE1.CFG for node 1 (THISNODE=../board/node1); add its DOORFILE= line"),
            std::string::npos)
      << sample.out;
  EXPECT_NE(sample.out.find("Kept door/NODE2.CFG as it is"), std::string::npos) << sample.out;
  EXPECT_NE(sample.out.find("Removed door/DOOR.CFG"), std::string::npos) << sample.out;
  EXPECT_FALSE(std::filesystem::exists(root + "/door/DOOR.CFG"));
  // Node 2 is left out, as its file is still the stub written above. The line breaks around the
  // settings prove that each is a whole line and still ends in CR LF.
  for (const char* node : {"1", "3"}) {
    std::ifstream in(root + "/door/NODE" + std::string(node) + ".CFG", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\r\nMAINNODE=../board/main\r\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\r\nTHISNODE=../board/node" + std::string(node) + "\r\n"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("BBSNAME=Wren Valley BBS\r\n"), std::string::npos) << text.str();
  }
  // With the stub gone, NODE2.CFG is the one file missing for the second run. The first run
  // removed DOOR.CFG, so a copy of NODE1.CFG takes its place.
  std::filesystem::remove(root + "/door/NODE2.CFG");
  // Made again from a DOOR.CFG, the missing one is made, the others kept.
  ASSERT_EQ(run("cp door/NODE1.CFG door/DOOR.CFG && '" DOORS_BIN_DIR
                "/wrnboard' sample --door door board/main board/node1 board/node2 board/node3 >/dev/null")
                .exit_code,
            0);
  EXPECT_TRUE(std::filesystem::exists(root + "/door/NODE2.CFG"));
  const ProgramRun check = run("'" DOORS_BIN_DIR "/wrnboard' check door");
  EXPECT_EQ(check.exit_code, 0) << check.out;
  // The count of 3 shows that the second run removed DOOR.CFG again; left there, it would be a
  // fourth file sharing node 1.
  EXPECT_NE(check.out.find("The 3 configuration files held against each other: none shares"), std::string::npos)
      << check.out;
  // Without a DOOR.CFG there is nothing to make them from.
  const ProgramRun again = run("'" DOORS_BIN_DIR "/wrnboard' sample --door door board/main board/node4");
  EXPECT_EQ(again.exit_code, 1) << again.out;
  EXPECT_NE(again.out.find("wrnboard: no DOOR.CFG in door to make the node files from"), std::string::npos)
      << again.out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace boardtools
