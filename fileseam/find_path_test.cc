// The one case-blind look-up, in its two shapes, on the in-memory file system.
#include "fileseam/find_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fileseam/testing/memory_file_system.h"

namespace fileseam {
namespace {

using testing::MemoryFileSystem;

class FindPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.WriteFile("/bbs/MWORK/USERS.DAT", "u");
    files_.WriteFile("/bbs/MWORK/users.dat", "l");
    files_.WriteFile("/bbs/mwork2/Farea.Dat", "f");
    files_.WriteFile("/door/Main.Ans", "m");
    files_.WriteFile("/door/\x84rger.txt", "a");  // a umlaut, code page 437
  }
  MemoryFileSystem files_;
};

TEST_F(FindPathTest, WholePathsComponentByComponent) {
  struct Case {
    const char* path;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"/bbs/MWORK/USERS.DAT", "/bbs/MWORK/USERS.DAT"},  // exact
      {"/BBS/mwork/Users.Dat", "/bbs/MWORK/USERS.DAT"},  // the first in byte order
      {"/bbs/MWORK2/FAREA.DAT", "/bbs/mwork2/Farea.Dat"},
      {"MAIN.ANS", "Main.Ans"},  // relative, from the current directory
      {"./main.ans", "./Main.Ans"},
      {"\x8eRGER.TXT", "\x84rger.txt"},  // the board's upper case of CP437
      {"/bbs/MWORK/NOPE.DAT", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindPath(files_, c.path), c.want) << c.path;
}

TEST_F(FindPathTest, OneEntryOfAKnownDirectory) {
  struct Case {
    const char* directory;
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"/bbs", "MWORK", "/bbs/MWORK"},
      {"/bbs", "MWORK2", "/bbs/mwork2"},
      {"/bbs/mwork2", "FAREA.DAT", "/bbs/mwork2/Farea.Dat"},
      {"/bbs/MWORK", "Users.dat", "/bbs/MWORK/USERS.DAT"},
      {"/bbs/MWORK", "MCONF.DAT", "/bbs/MWORK/MCONF.DAT"},  // nothing matches: the name as given
      {"/nowhere", "X", "/nowhere/X"},                      // an unreadable directory
      {"", "BBS", "/bbs"},                                  // an empty directory is the root
  };
  for (const Case& c : cases) EXPECT_EQ(FindEntry(files_, c.directory, c.name), c.want) << c.name;
}

TEST_F(FindPathTest, AnExactNameIsOneCallAndAnUnreadableDirectoryMatchesNothing) {
  files_.ClearCalls();
  EXPECT_EQ(FindPath(files_, "/bbs/MWORK/USERS.DAT"), "/bbs/MWORK/USERS.DAT");
  EXPECT_EQ(files_.calls(), std::vector<std::string>{"stat /bbs/MWORK/USERS.DAT"});
  files_.Fail(Call::kListDirectory, "/bbs/mwork2", EACCES, -1);
  EXPECT_EQ(FindPath(files_, "/bbs/mwork2/FAREA.DAT"), std::nullopt);
}

}  // namespace
}  // namespace fileseam
