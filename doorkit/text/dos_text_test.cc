#include "doorkit/dos_text.h"

#include <gtest/gtest.h>

#include "doorkit/visible_text.h"

namespace doorkit {
namespace {

using Lines = std::vector<std::string>;

TEST(UpToControlZ, TheTextBeforeTheFirstControlZ) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", "A\r\nB\r\n"},  // no ^Z: all of it
      {"A\r\n\x1A", "A\r\n"},        // the ^Z DOS editors write at the end
      {"A\x1A"
       "B\x1A"
       "C",
       "A"},  // the first one ends it
      {"\x1A"
       "A",
       ""},
      {"", ""},
      {std::string("A\0B", 3), std::string("A\0B", 3)},  // a NUL is text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpToControlZ(c.text), c.kept) << c.text;
  }
}

TEST(SplitDosLines, LinesAtEachKindOfLineEnd) {
  struct Case {
    std::string text;
    LineEnds ends;
    Lines lines;
  };
  constexpr LineEnds kCrOrLf = LineEnds::kCrOrLf;
  constexpr LineEnds kLf = LineEnds::kLf;
  const Case cases[] = {
      {"A\r\nB\r\n", kCrOrLf, {"A", "B"}},
      {"A\r\nB\r\n", kLf, {"A", "B"}},
      {"A\nB\n", kCrOrLf, {"A", "B"}},  // as a Linux editor saves it
      {"A\nB\n", kLf, {"A", "B"}},
      {"A\rB\r", kCrOrLf, {"A", "B"}},  // a lone CR ends a line ...
      {"A\rB\n", kLf, {"A\rB"}},        // ... or stays in it
      {"A\n\rB", kCrOrLf, {"A", "B"}},  // LF CR is one line end too
      {"A\n\r\n\rB", kCrOrLf, {"A", "", "B"}},
      {"A\n\r\rB", kCrOrLf, {"A", "", "B"}},
      {"A\n\rB", kLf, {"A", "\rB"}},
      {"A\r\r\nB", kCrOrLf, {"A", "", "B"}},
      {"A\r\r\nB", kLf, {"A\r", "B"}},  // only the CR next to the LF goes
      {"A\r", kLf, {"A"}},              // also before the end of the text
      {"A\nB", kCrOrLf, {"A", "B"}},    // a last line without a line end
      {"A\nB", kLf, {"A", "B"}},
      {"A\n\nB", kCrOrLf, {"A", "", "B"}},
      {"A\n\nB", kLf, {"A", "", "B"}},
      {"\nA", kCrOrLf, {"", "A"}},  // a leading line end is an empty first line
      {"\n", kCrOrLf, {""}},
      {"\r\n", kLf, {""}},
      {"", kCrOrLf, {}},
      {"", kLf, {}},
      {" A \r\n\tB", kCrOrLf, {" A ", "\tB"}},  // blanks stay
      {"A\n\x1A"
       "B\n",
       kCrOrLf,
       {"A"}},  // ^Z ends the text
      {"A\x1A\nB", kLf, {"A"}},
      {"\x1A"
       "A\n",
       kLf,
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitDosLines(c.text, c.ends), c.lines) << c.text;
  }
}

TEST(SplitDosLines, AtMostTheLinesAskedFor) {
  struct Case {
    std::string text;
    size_t most;
    Lines lines;
  };
  const Case cases[] = {
      {"1\n2\r\n3\r4\n5\n", 3, {"1", "2", "3"}},
      {"1\n2\n", 3, {"1", "2"}},  // fewer are not made up
      {"1\n2\n", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitDosLines(c.text, LineEnds::kCrOrLf, c.most), c.lines) << c.text << " " << c.most;
  }
}

// The drop-file and configuration readers keep the lines as views: each must
// lie inside the text it came from, and the end of the lines must stay put.
TEST(DosLines, LinesAreViewsIntoTheText) {
  const std::string text =
      "one\r\ntwo\nthree\x1A"
      "after";
  DosLines lines(text, LineEnds::kLf);
  std::vector<std::string_view> seen;
  for (std::string_view line; lines.Next(line);) seen.push_back(line);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "one");
  EXPECT_EQ(seen[1], "two");
  EXPECT_EQ(seen[2], "three");
  for (std::string_view line : seen) {
    EXPECT_GE(line.data(), text.data());
    EXPECT_LE(line.data() + line.size(), text.data() + text.size());
  }
  std::string_view untouched = "kept";
  EXPECT_FALSE(lines.Next(untouched));
  EXPECT_EQ(untouched, "kept");
}

TEST(LooksLikeUtf16, MarkedOrNulInterleavedTextButNotPlainText) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    bool utf16;
  } cases[] = {
      {"\xFF\xFEM\0A\0"sv, true},               // little-endian, with its mark
      {"\xFE\xFF\0M\0A"sv, true},               // big-endian, with its mark
      {"M\0A\0I\0N\0N\0O\0D\0E\0=\0"sv, true},  // little-endian without a mark
      {"\0M\0A\0I\0N"sv, true},                 // big-endian without a mark
      {"MAINNODE=/bbs/main\r\n"sv, false},
      {"\xEF\xBB\xBFMAINNODE=/bbs\r\n"sv, false},  // UTF-8 with its mark is not UTF-16
      {"M\0AINNODE"sv, false},                     // one stray NUL
      {""sv, false},
      {"M"sv, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeUtf16(c.text), c.utf16) << VisibleText(c.text);
  }
}

}  // namespace
}  // namespace doorkit
