/*
 * Checks the file lookups and the whole-file read and append against real files in a temporary
 * directory. The fixture makes a new directory for each test and removes it afterwards, so tests
 * share no files. Some cases need a file system that keeps names differing only in case apart.
 */
#include "doorkit/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace doorkit {
namespace {

class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/filenames-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf " + root_).c_str()); }
  void Make(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    // A trailing slash asks for a directory. Parents are not created, so "Doors/" has to be made
    // before the files in it.
    if (path.back() == '/') {
      mkdir(path.c_str(), 0755);
    } else {
      std::ofstream(path) << "x";
    }
  }
  std::string root_;
};

TEST_F(FileNamesTest, FindsExactThenWithoutRegardToCase) {
  Make("Doors/");
  Make("Doors/door.cfg");
  Make("Doors/MAIN.ANS");
  Make("Doors/main.ans");
  EXPECT_EQ(FindPath(root_ + "/Doors/door.cfg"), root_ + "/Doors/door.cfg");
  EXPECT_EQ(FindPath(root_ + "/DOORS/DOOR.CFG"), root_ + "/Doors/door.cfg");
  // Both spellings exist: the exact one is taken, else the first in byte order.
  EXPECT_EQ(FindPath(root_ + "/Doors/main.ans"), root_ + "/Doors/main.ans");
  // 'M' (0x4D) sorts before 'm' (0x6D), so MAIN.ANS is met first.
  EXPECT_EQ(FindPath(root_ + "/DOORS/Main.Ans"), root_ + "/Doors/MAIN.ANS");
  EXPECT_EQ(FindPath(root_ + "/DOORS/NOPE.CFG"), std::nullopt);
  EXPECT_EQ(PathForName(root_ + "/Doors/new.err"), root_ + "/Doors/new.err");
}

TEST_F(FileNamesTest, AccentedLettersMatchTheirCapitals) {
  Make("m\x84in.ans");  // CP437 a umlaut
  EXPECT_EQ(FindPath(root_ + "/M\x8EIN.ANS"), root_ + "/m\x84in.ans");
}

TEST_F(FileNamesTest, FirstConfigFileInByteOrder) {
  EXPECT_EQ(FirstConfigFile(root_), std::nullopt);
  Make("zeta.CFG");
  Make("door.cfg");
  // "Alpha.Cfg" sorts ahead of "door.cfg", so only the check for a regular file keeps it from
  // being returned.
  Make("Alpha.Cfg/");  // a directory is no configuration file
  Make("notes.cfg.bak");
  EXPECT_EQ(FirstConfigFile(root_), root_ + "/door.cfg");
  Make("DOOR.CFG");
  EXPECT_EQ(FirstConfigFile(root_), root_ + "/DOOR.CFG");
}

TEST_F(FileNamesTest, AppendCreatesThenKeepsEarlierLines) {
  const std::string path = root_ + "/wrnfd.err";
  ASSERT_EQ(AppendToFile(path, "one\r\n"), 0);
  ASSERT_EQ(AppendToFile(path, "two\r\n"), 0);
  std::string text;
  ASSERT_EQ(ReadWholeFile(path, text), 0);
  EXPECT_EQ(text, "one\r\ntwo\r\n");
  EXPECT_EQ(ReadWholeFile(root_ + "/missing", text), ENOENT);
  // O_CREAT makes the file but not its directories.
  EXPECT_NE(AppendToFile(root_ + "/no/such/dir/x.err", "x"), 0);
}

}  // namespace
}  // namespace doorkit
