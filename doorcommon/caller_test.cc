/*
 * Checks how a caller is identified from real files in a temporary board, and which exclusion list
 * wins. The fixture builds a main and a node directory with two users; each test then writes a
 * hand-off, or leaves it out, and inspects the Caller returned. The exclusion test needs no files
 * and fills its Caller by hand.
 */
#include "doorcommon/caller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "boarddata/testing/reset_for_testing.h"
#include "doorcommon/testing/board_builder.h"

namespace doorcommon {
namespace {

class CallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library's units outlive a single test, so entries read by an earlier one must not show
    // through here.
    boarddata::ResetAllUnitsForTesting();
    // mkdtemp writes the chosen name over the X's, which takes a writable array rather than a
    // literal.
    char pattern[] = "/tmp/caller-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    board_ = std::make_unique<testing::BoardBuilder>(root_ + "/main", root_ + "/node1");
    // Order matters: SYSOP becomes record 1 and JO CALLER record 2, the number the first test
    // hands over.
    board_->AddUser("SYSOP", 255);
    board_->AddUser("JO CALLER", 20);
    directories_ = {board_->main_dir(), board_->node_dir()};
  }
  void TearDown() override {
    boarddata::ResetAllUnitsForTesting();
    std::filesystem::remove_all(root_);
  }
  std::string root_;
  std::unique_ptr<testing::BoardBuilder> board_;
  WorkDirectories directories_;
};

TEST_F(CallerTest, NameAndLevelOfTheHandedOverRecord) {
  board_->WriteHandoff(2, 1, 1);
  const Caller caller = IdentifyCaller(directories_);
  EXPECT_TRUE(caller.handoff_found);
  EXPECT_EQ(caller.user_record, 2);
  EXPECT_TRUE(caller.user_on_file);
  EXPECT_EQ(caller.name, "JO CALLER");
  EXPECT_EQ(caller.security_level, 20);
}

TEST_F(CallerTest, RecordNumbersThatNameNoUser) {
  struct Case {
    int32_t stored;
    uint16_t user_record;
    bool on_file;
  };
  // Numbers that fit 16 bits are kept even when no such user exists, as with 3 and 65535; the rest
  // become 0.
  const Case cases[] = {
      {0, 0, false},         {-1, 0, false}, {3, 3, false},  // beyond USERS.DAT
      {65537, 0, false},                                     // never cut down to user 1
      {65535, 65535, false},
  };
  for (const Case& c : cases) {
    board_->WriteHandoff(c.stored, 1, 1);
    // Without this, a name or level left in a buffer by the previous case could hide or cause a
    // failure.
    boarddata::ResetAllUnitsForTesting();
    const Caller caller = IdentifyCaller(directories_);
    EXPECT_EQ(caller.user_record, c.user_record) << c.stored;
    EXPECT_EQ(caller.user_on_file, c.on_file) << c.stored;
    EXPECT_EQ(caller.name, "") << c.stored;
    EXPECT_EQ(caller.security_level, 0) << c.stored;
  }
}

TEST_F(CallerTest, MissingHandoffFileIsNoErrorAndNeverCreated) {
  // No hand-off was written, so the defaults must come through.
  const Caller caller = IdentifyCaller(directories_);
  EXPECT_FALSE(caller.handoff_found);
  EXPECT_EQ(caller.user_record, 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/node1/NWORK/DOORS.TMP"));
}

TEST(FindExclusion, NameListFirstThenLevels) {
  const NameList names = NameListFromText("JO CALLER\r\n");
  // Ten levels, of which only 20 and 5 are distinct.
  const LevelList levels = LevelListFromText("20\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n");
  struct Case {
    std::string name;
    int16_t level;
    Exclusion result;
  };
  // Names compare exactly: other letter case or a trailing blank misses the name list, and the
  // level then decides.
  const Case cases[] = {
      {"JO CALLER", 20, Exclusion::kName},  // on both lists: the name wins
      {"JO CALLER", 30, Exclusion::kName},  {"Jo Caller", 20, Exclusion::kLevel},
      {"JO CALLER ", 30, Exclusion::kNone}, {"ANN", 5, Exclusion::kLevel},
      {"ANN", 0, Exclusion::kNone},         {"", 30, Exclusion::kName},  // empty slots match an empty name
  };
  for (const Case& c : cases) {
    Caller caller;
    caller.name = c.name;
    caller.security_level = c.level;
    EXPECT_EQ(FindExclusion(caller, names, levels), c.result) << c.name << " " << c.level;
  }
}

}  // namespace
}  // namespace doorcommon
