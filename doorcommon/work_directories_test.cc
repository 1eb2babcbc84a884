#include "doorcommon/work_directories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace doorcommon {
namespace {

class DirectoryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/directory-check-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/main/MWORK");
    std::filesystem::create_directories(root_ + "/empty");
    std::filesystem::create_directories(root_ + "/main/.hidden");
    std::filesystem::create_directories(root_ + "/main/...");
    std::ofstream(root_ + "/plain-file") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string root_;
};

TEST_F(DirectoryCheckTest, PassesOnlyWhereASearchFindsAnEntryBesidesDotAndDotDot) {
  struct Case {
    std::string value;
    bool passes;
    bool refused_by_text = false;  // told without asking the system
  };
  const Case cases[] = {
      {root_ + "/main", true},
      {root_ + "/empty", true},  // the directory itself is the entry found
      {root_ + "/plain-file", true},
      {root_ + "/nope", false},
      {"", false, true},
      {root_ + "/main/", true},    // the entries of the directory: MWORK
      {root_ + "/empty/", false},  // nothing but . and ..
      {root_ + "/plain-file/", false},
      {root_ + "/main/./", true},
      {root_ + "/main/MWORK/../", true},
      {"/", true},
      {root_ + "/main/.", false, true},   // the search yields only "."
      {root_ + "/main/..", false, true},  // and only ".."
      {root_ + "/main/MWORK/..", false, true},
      {".", false, true},
      {"..", false, true},
      {root_ + "/main/.hidden", true},  // a name that starts with a dot is a name
      {root_ + "/main/...", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryCheckPasses(c.value), c.passes) << '"' << c.value << '"';
    EXPECT_EQ(DirectoryValueRefused(c.value), c.refused_by_text) << '"' << c.value << '"';
  }
}

}  // namespace
}  // namespace doorcommon
