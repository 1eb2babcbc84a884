#include "doorcommon/dos_text.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

using Lines = std::vector<std::string>;

TEST(ReadDosLines, LinesEndAtCrLfCrOrLf) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"A\r\nB\r\nC\r\n", {"A", "B", "C", ""}},
      {"A\rB\r", {"A", "B", "", ""}},
      {"A\nB\nC\n", {"A", "B", "C", ""}},    // as nano and vim write it
      {"A\nB\nC", {"A", "B", "C", ""}},      // no line end after the last line
      {"A\n\nB\r\nC", {"A", "", "B", "C"}},  // an empty line between lone LFs
      {"A\n\rB", {"A", "B", "", ""}},        // LF CR is one line end, as CR LF is
      {"A\r\r\nB", {"A", "", "B", ""}},
      {"\nA\r\n", {"", "A", "", ""}},            // a leading line end is an empty first line
      {" A \r\n\tB\n", {" A ", "\tB", "", ""}},  // blanks stay
      {"A\n\x1A"
       "B\n",
       {"A", "", "", ""}},  // ^Z ends the file
      {"A\x1A\nB", {"A", "", "", ""}},
      {"", {"", "", "", ""}},
      {"1\n2\r\n3\r4\n5\n6\n", {"1", "2", "3", "4"}},  // lines after the last slot ignored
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
