#include "doorcommon/exclusion_lists.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

TEST(NameList, MatchesOnlyTheExactName) {
  const NameList list = NameListFromText("JOHN DOE\r\n TWIT\r\nGuest\r\n");
  EXPECT_TRUE(list.Contains("JOHN DOE"));
  EXPECT_TRUE(list.Contains(" TWIT"));
  EXPECT_FALSE(list.Contains("TWIT"));
  EXPECT_FALSE(list.Contains("John Doe"));
  EXPECT_FALSE(list.Contains("GUEST"));
  // A short file leaves empty slots, which match only an empty name.
  EXPECT_TRUE(list.Contains(""));
}

TEST(NameList, TwentyFirstLineIsIgnored) {
  std::string text;
  for (int i = 1; i <= 21; ++i) text += "USER " + std::to_string(i) + "\r\n";
  const NameList list = NameListFromText(text);
  EXPECT_TRUE(list.Contains("USER 20"));
  EXPECT_FALSE(list.Contains("USER 21"));
  EXPECT_FALSE(list.Contains(""));
}

TEST(LevelList, ReadsEachLinesLeadingNumber) {
  const LevelList list =
      LevelListFromText("20 twits\r\n  5\r\n70000\r\n-3\r\n2.5\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
  EXPECT_TRUE(list.Contains(20));
  EXPECT_TRUE(list.Contains(5));
  EXPECT_TRUE(list.Contains(-3));
  EXPECT_TRUE(list.Contains(2));
  EXPECT_TRUE(list.Contains(11));
  EXPECT_FALSE(list.Contains(12));             // the eleventh line
  EXPECT_FALSE(list.Contains(70000 - 65536));  // a level too big for 16 bits never wraps
  EXPECT_FALSE(list.Contains(0));
}

TEST(LevelList, EmptyOrWordyLineExcludesLevelZero) {
  struct Case {
    std::string text;
    bool level_zero;
  };
  const Case cases[] = {
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", false},
      {"1\r\n2\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", true},
      {"1\r\n2\r\nnobody\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", true},
      {"20\r\n", true},  // a short file: the missing lines read as empty ones
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelListFromText(c.text).Contains(0), c.level_zero) << c.text;
  }
}

// The same lists saved with DOS, Linux and old Mac line ends fill the same
// slots, in order; a list edited on Linux bans as the DOS one does.
TEST(ExclusionLists, EveryLineEndFillsTheSameSlots) {
  for (const std::string end : {"\r\n", "\n", "\r", "\n\r"}) {
    std::string names;
    for (int i = 1; i <= 21; ++i) names += "USER " + std::to_string(i) + end;
    const NameList name_list = NameListFromText("Ada Reed" + end + names);
    EXPECT_EQ(name_list.slots[0], "Ada Reed");
    for (size_t i = 1; i < kNameSlots; ++i) EXPECT_EQ(name_list.slots[i], "USER " + std::to_string(i));
    EXPECT_FALSE(name_list.Contains("USER 20"));  // the 21st line
    EXPECT_TRUE(name_list.Contains("Ada Reed"));

    const LevelList level_list = LevelListFromText("20" + end + "7 twits" + end + end + "3" + end);
    const char* const texts[] = {"20", "7 twits", "", "3", "", "", "", "", "", ""};
    for (size_t i = 0; i < kLevelSlots; ++i) EXPECT_EQ(level_list.slots[i].text, texts[i]);
    EXPECT_TRUE(level_list.Contains(20));
    EXPECT_TRUE(level_list.Contains(7));
    EXPECT_TRUE(level_list.Contains(3));
    EXPECT_TRUE(level_list.Contains(0));  // the empty line and the missing ones
    EXPECT_FALSE(level_list.Contains(73));
  }
}

// Ten lines ending in LF CR fill ten slots, not twenty: a name and a level
// after them are still in the lists.
TEST(ExclusionLists, LinesEndingInLfCrFillOneSlotEach) {
  std::string names;
  for (int i = 1; i <= 10; ++i) names += "USER " + std::to_string(i) + "\n\r";
  EXPECT_TRUE(NameListFromText(names + "Ada Reed\n\r").Contains("Ada Reed"));
  std::string levels;
  for (int i = 1; i <= 5; ++i) levels += std::to_string(100 + i) + "\n\r";
  EXPECT_TRUE(LevelListFromText(levels + "20\n\r").Contains(20));
}

TEST(ExclusionLists, ShortLinuxFileLeavesEmptySlots) {
  const NameList names = NameListFromText("Ada Reed\nTWIT\n");
  EXPECT_EQ(names.slots[2], "");
  EXPECT_EQ(names.slots[kNameSlots - 1], "");
  const LevelList levels = LevelListFromText("20\n");
  EXPECT_EQ(levels.slots[1].text, "");
  EXPECT_EQ(levels.slots[1].level, 0);
}

}  // namespace
}  // namespace doorcommon
