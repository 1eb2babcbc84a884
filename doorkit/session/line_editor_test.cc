// The cursor editor: each editing key's effect on the text and the cursor,
// and what its echo draws on a terminal (an emulated screen fed the bytes),
// plain and masked.
#include "doorkit/session/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/screen/ansi_screen.h"
#include "doorkit/session/key_decoder.h"

namespace doorkit {
namespace {

// Lets the key constants stand beside plain literals in a list of std::string.
std::string K(std::string_view key) { return std::string(key); }

// The first row of a screen, without its trailing blanks.
std::string Row(const AnsiScreen& screen) {
  std::string row;
  for (int column = 0; column < screen.Columns(); ++column) row += static_cast<char>(screen.CellAt(0, column).glyph);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The screen sees nothing but what Shown and Apply return, so an echo that does not match the
// change in the text shows up as a wrong row or column.
TEST(CursorLineTest, EditingKeysAndWhatTheEchoDraws) {
  struct Case {
    const char* what;
    std::string initial;
    size_t limit;
    bool masked;
    std::vector<std::string> keys;
    std::string text;
    size_t cursor;
    // Differs from text when the line is masked: stars, one for each character.
    std::string row;  // as the caller's screen shows it
  };
  // The first masked row, traced: p, w, Left and x make "pxw" with the cursor at 2, and Delete
  // takes the w. The row must then be two stars, the third covered by the blank.
  const Case cases[] = {
      {"typing", "", 10, false, {"a", "b", "c"}, "abc", 3, "abc"},
      {"the limit", "", 3, false, {"a", "b", "c", "d"}, "abc", 3, "abc"},
      {"an initial text cut to the limit", "abcdef", 4, false, {}, "abcd", 4, "abcd"},
      {"insert in the middle", "ac", 10, false, {K(kLeftArrow), "b"}, "abc", 2, "abc"},
      {"insert at the start", "bc", 10, false, {K(kHome), "a"}, "abc", 1, "abc"},
      {"a full line takes nothing in the middle", "abc", 3, false, {K(kLeftArrow), "x"}, "abc", 2, "abc"},
      {"Backspace in the middle", "abxc", 10, false, {K(kLeftArrow), K(kBackspace)}, "abc", 2, "abc"},
      {"Backspace at the start", "abc", 10, false, {K(kHome), K(kBackspace)}, "abc", 0, "abc"},
      {"Delete under the cursor", "abxc", 10, false, {K(kLeftArrow), K(kLeftArrow), K(kDelete)}, "abc", 2, "abc"},
      {"Delete at the end", "abc", 10, false, {K(kDelete)}, "abc", 3, "abc"},
      {"Home, End and typing at the end", "ab", 10, false, {K(kHome), K(kEnd), "c"}, "abc", 3, "abc"},
      {"Right over the text", "abc", 10, false, {K(kHome), K(kRightArrow), K(kRightArrow), "x"}, "abxc", 3, "abxc"},
      {"Left and Right stop at the ends",
       "ab",
       10,
       false,
       {K(kRightArrow), K(kHome), K(kLeftArrow), "x"},
       "xab",
       1,
       "xab"},
      {"other keys change nothing", "ab", 10, false, {K(kF1), K(kUpArrow), "\x01", K(kTab), K(kEscape)}, "ab", 2, "ab"},
      {"masked", "", 10, true, {"p", "w", K(kLeftArrow), "x", K(kDelete)}, "px", 2, "**"},
      {"masked, Backspace", "secret", 10, true, {K(kHome), K(kRightArrow), K(kBackspace)}, "ecret", 0, "*****"},
      {"CP437 characters are one column each",
       "",
       10,
       false,
       {"\x82", "t", K(kHome), "\x82"},
       "\x82\x82t",
       1,
       "\x82\x82t"},
  };
  for (const Case& c : cases) {
    CursorLine line(c.initial, c.limit, c.masked);
    AnsiScreen screen;
    // Shown goes first, because the echoes of Apply assume that the line is already drawn and the
    // cursor stands at its end.
    screen.Feed(line.Shown());
    for (const std::string& key : c.keys) screen.Feed(line.Apply(key));
    EXPECT_EQ(line.text(), c.text) << c.what;
    EXPECT_EQ(line.cursor(), c.cursor) << c.what;
    EXPECT_EQ(Row(screen), c.row) << c.what;
    // The line starts in column 0 and each character fills one column, so the screen's column must
    // equal the cursor.
    EXPECT_EQ(screen.CursorColumn(), static_cast<int>(c.cursor)) << c.what;
  }
}

TEST(CursorLineTest, TheEchoHasNoEscapeSequence) {
  CursorLine line("abc", 10, false);
  // Each key here changes something, so no echo is empty: Home, Right and Delete turn "abc" into
  // "ac", x makes "axc", End moves to 3 and Backspace leaves "ax".
  for (const std::string& key : {K(kHome), K(kRightArrow), K(kDelete), std::string("x"), K(kEnd), K(kBackspace)}) {
    EXPECT_EQ(line.Apply(key).find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace doorkit
