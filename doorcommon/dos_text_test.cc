#include "doorcommon/dos_text.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

using Lines = std::vector<std::string>;

TEST(ReadDosLines, LinesEndAtCarriageReturn) {
  struct Case { std::string text; Lines lines; };
  const Case cases[] = {
      {"A\r\nB\r\nC\r\n", {"A", "B", "C", ""}},
      {"A\rB\r", {"A", "B", "", ""}},
      {"A\nB\nC\n", {"A\nB\nC", "", "", ""}},         // LF alone ends no line
      {"A\n\nB\r\nC", {"A\n\nB", "C", "", ""}},
      {"\nA\n\r\n", {"A", "", "", ""}},              // CR and LF trimmed from both ends
      {" A \r\n\tB\r\n", {" A ", "\tB", "", ""}},     // blanks stay
      {"A\r\n\x1A" "B\r\n", {"A", "", "", ""}},      // ^Z ends the file
      {"A\r\r\nB", {"A", "", "B", ""}},
      {"", {"", "", "", ""}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}},  // lines after the last slot ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDosLines(c.text, 4), c.lines) << c.text;
  }
}

TEST(TrimCrLf, OnlyCrAndLfAtTheEnds) {
  EXPECT_EQ(TrimCrLf("\r\n/bbs/main\r\n"), "/bbs/main");
  EXPECT_EQ(TrimCrLf("/bbs/main\r"), "/bbs/main");
  EXPECT_EQ(TrimCrLf(" /bbs/ma\rin \n"), " /bbs/ma\rin ");
}

}  // namespace
}  // namespace doorcommon
