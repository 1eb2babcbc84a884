/*
 * Checks the line count against small texts, then the whole report against files written through
 * the fixture. The expected strings are compared in full, so a change to the report's wording must
 * be made here too.
 */
#include "doorcommon/door_report.h"

#include <gtest/gtest.h>

#include "doorcommon/door_files.h"
#include "doorkit/testing/kit_fixture.h"

namespace doorcommon {
namespace {

TEST(ListLineCount, CountsLinesAsTheListsReadThem) {
  struct Case {
    const char* text;
    size_t lines;
  };
  // The texts reach the function as C strings, so a case cannot hold a NUL byte. In the last one
  // the hex escape ends before the "t", which is no hex digit.
  const Case cases[] = {
      {"", 0},
      {"one", 1},
      {"one\r\n", 1},
      {"one\r\ntwo\r\n", 2},
      {"one\ntwo\nthree\n", 3},  // saved on Linux
      {"one\rtwo\r", 2},         // CR alone
      {"one\n\r", 1},            // LF CR is one line end
      {"one\n\rtwo\n\r", 2},
      {"\r\n\r\n", 2},                 // empty lines fill slots too
      {"one\r\ntwo\x1athree\r\n", 2},  // ^Z ends the file
  };
  for (const Case& c : cases) EXPECT_EQ(ListLineCount(c.text), c.lines) << c.text;
}

class ExclusionReportTest : public doorkit::testing::DiskKitFixture {};

TEST_F(ExclusionReportTest, NamesEachListAndTheSlotsItFills) {
  // Written in upper case while the list's name is lower case, so the line must show both the name
  // asked for and the path found.
  WriteFile("EXCLUDE.USR", "TWIT USER\n\nAda Reed\n");
  std::string levels;
  // Two lines more than the list has slots, so the expected count is 10, not 12.
  for (int i = 0; i < 12; ++i) levels += "5\r\n";
  WriteFile(std::string(kExcludedLevelsFile), levels);
  const std::vector<std::string> report = ExclusionListsReport();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0], "  Exclusion list .. exclude.usr (EXCLUDE.USR): 3 of 20 slots filled, 2 names not empty");
  EXPECT_EQ(report[1], "  Exclusion list .. exclude.sec (exclude.sec): 10 of 10 slots filled, 10 levels not empty");
}

TEST_F(ExclusionReportTest, AMissingListIsSaid) {
  // An empty file is found and fills no slot, which must read differently from a missing one.
  WriteFile(std::string(kExcludedLevelsFile), "");
  const std::vector<std::string> report = ExclusionListsReport();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0], "  Exclusion list .. exclude.usr: not found, so the door would end with its error for it");
  EXPECT_EQ(report[1], "  Exclusion list .. exclude.sec (exclude.sec): 0 of 10 slots filled, 0 levels not empty");
}

}  // namespace
}  // namespace doorcommon
