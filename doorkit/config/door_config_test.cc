/*
 * Checks how configuration text is sorted into kit settings and stored lines, and how values are
 * read back out of both. The parser tests feed in whole files as literals, with mixed line ends.
 * The lookup, sysop name and minutes tests build their input by hand, so they do not depend on the
 * parser.
 */
#include "doorkit/door_config.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(DoorConfig, KitKeysAndStoredLines) {
  const DoorConfig config = ParseDoorConfig(
      "Wrenfield sample configuration\r\n"
      "BBSNAME = The Best = Board\r\n"
      "SYSOPF=Sam\r\n"
      "SYSOPL= Sysop\n"
      "bbsname=lower case is no kit key\r\n"
      " THISNODE = C:\\NODE1\r\n"
      "OLDMAINNODE=C:\\OLD\r\n"
      "MAINNODE=C:\\NEW\r\n"
      "KBTIME=0\r"
      "COMPORT=H3F8\r\n"
      "a comment without the sign\r\n"
      "EXTRA=ignored\r\n");
  // The blanks around the second "=" go as well, although it belongs to the value.
  EXPECT_EQ(config.kit.bbs_name, "The Best=Board");
  EXPECT_EQ(config.kit.sysop_first, "Sam");
  EXPECT_EQ(config.kit.sysop_last, "Sysop");
  // KBTIME's line ends in a bare carriage return, so this also shows that "\r" alone separates
  // lines.
  EXPECT_EQ(config.kit.kb_time, "0");
  EXPECT_EQ(config.kit.comport, "H3F8");  // both port keys match such a line
  EXPECT_EQ(config.kit.comport_h, "3F8");
  EXPECT_EQ(config.kit.extra, "ignored");
  // A key that never occurs leaves its setting without a value, which differs from an empty one.
  EXPECT_FALSE(config.kit.door_file);
  EXPECT_FALSE(config.kit.max_time);
  // Kit keys match by exact case at the start of the line, so "bbsname=" is stored instead. Lines
  // without "=" appear nowhere.
  const std::vector<std::string> stored = {"bbsname=lower case is no kit key", " THISNODE=C:\\NODE1",
                                           "OLDMAINNODE=C:\\OLD", "MAINNODE=C:\\NEW"};
  EXPECT_EQ(config.stored_lines, stored);
}

TEST(DoorConfig, KeyValueIsTheLineWithTheKeyRemovedEverywhere) {
  const DoorConfig config = ParseDoorConfig("BBSNAME=My BBSNAME=Board\r\n  BBSNAME=not at the start\r\n");
  EXPECT_EQ(config.kit.bbs_name, "My Board");
  ASSERT_EQ(config.stored_lines.size(), 1u);
  // The leading blanks keep the line from being a kit key, and they survive because they do not
  // touch the "=".
  EXPECT_EQ(config.stored_lines[0], "  BBSNAME=not at the start");
}

TEST(DoorConfig, ControlZEndsTheFile) {
  const DoorConfig config = ParseDoorConfig(
      "MAINNODE=/bbs\r\n\x1A"
      "THISNODE=/node\r\n");
  // The 0x1A byte stands before THISNODE, so that line is never stored.
  EXPECT_EQ(config.stored_lines, std::vector<std::string>{"MAINNODE=/bbs"});
}

TEST(GetConfigVar, FirstStoredLineHoldingTheNameAnywhereWins) {
  const std::vector<std::string> stored = {" THISNODE=C:\\NODE1", "OLDMAINNODE=C:\\OLD", "MAINNODE=C:\\NEW",
                                           "path=/bbs/Main Node ", "x=MAINNODE=nested"};
  struct Case {
    const char* name;
    const char* value;
  };
  // MAINNODE gives "C:\\OLD" because OLDMAINNODE contains the name and comes before the exact
  // line.
  const Case cases[] = {
      {"THISNODE", "C:\\NODE1"}, {"thisnode", "C:\\NODE1"},
      {"MAINNODE", "C:\\OLD"},   {"PATH", "/bbs/Main Node "},  // not trimmed, case kept
      {"NODE", "C:\\NODE1"},                                   // part of a longer name still matches
      {"MISSING", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUpConfigVar(stored, c.name), c.value) << c.name;
  }
}

TEST(SysopName, UpperCasedWithOneBlank) {
  KitSettings kit;
  kit.sysop_first = "Sam";
  kit.sysop_last = "Sysop";
  EXPECT_EQ(SysopName(kit), "SAM SYSOP");
}

TEST(MinutesOf, WholeMinutesOrNothing) {
  struct Case {
    std::optional<std::string> text;
    std::optional<long> minutes;
  };
  // Reading stops at the first character that is no digit, so "1.5" gives 1; a negative number
  // counts as 0, not as absent.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"0", 0},
      {"60", 60},
      {" 5 minutes", 5},
      {"1.5", 1},
      {"-3", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinutesOf(c.text), c.minutes) << c.text.value_or("(absent)");
  }
}

}  // namespace
}  // namespace doorkit
