// Tests of the emulated DOS screen: each drawing rule on small streams, then
// the real board screens in testdata, which must come out with the height
// and the glyphs at the places their artists drew them.
#include "doorkit/screen/ansi_screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/testing/printable.h"
#include "doorkit/testing/real_screens.h"

namespace doorkit {
namespace {

using namespace std::string_literals;

using testing::Printable;

// The glyph bytes of one row, trailing blanks cut.
std::string RowText(const AnsiScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.Columns(); ++column) {
    text += static_cast<char>(screen.CellAt(row, column).glyph);
  }
  // For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase
  // empties the string. For "ab" padded to 80 cells it returns 1 and the erase starts at 2.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Every row must read as given; rows past the list must be blank.
void ExpectRows(const AnsiScreen& screen, const std::vector<std::string>& rows, const std::string& label) {
  // The loop follows the screen's height, not the list's, which is how leftover text below the
  // expected rows is caught. A case must therefore list no more rows than its screen has.
  for (int row = 0; row < screen.Rows(); ++row) {
    std::string expected = row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : "";
    EXPECT_EQ(RowText(screen, row), expected) << label << ", row " << row;
  }
}

// Same cells, cursor and attribute: two screens that cannot be told apart.
void ExpectSameScreen(const AnsiScreen& a, const AnsiScreen& b, const std::string& label) {
  // Heights are compared first, and fatally, because CellAt answers positions outside the grid
  // with a blank cell: a missing row could otherwise pass as an empty one. Widths are not
  // compared, so callers must build both screens with the same number of columns.
  ASSERT_EQ(a.Rows(), b.Rows()) << label;
  for (int row = 0; row < a.Rows(); ++row) {
    for (int column = 0; column < a.Columns(); ++column) {
      // Fatal, so the first differing cell ends the comparison. One misplaced byte can shift
      // everything after it, and an 80 by 25 screen would then report up to 2000 failures.
      ASSERT_EQ(a.CellAt(row, column), b.CellAt(row, column)) << label << " at " << row << "," << column;
    }
  }
  EXPECT_EQ(a.CursorRow(), b.CursorRow()) << label;
  EXPECT_EQ(a.CursorColumn(), b.CursorColumn()) << label;
  EXPECT_EQ(a.Attribute(), b.Attribute()) << label;
  EXPECT_EQ(a.IceColours(), b.IceColours()) << label;
}

// The cursor fields count from 0, like the screen's interface, while the positions inside the
// escape sequences count from 1. The input is a std::string so that a case can hold a NUL byte,
// where a plain C string would end. The two sizes come last with defaults, so a case names them
// only when it needs a small grid.
struct DrawCase {
  const char* name;
  std::string input;
  std::vector<std::string> rows;
  int cursor_row;
  int cursor_column;
  int columns = 80;
  int height = 25;
};

// Each case gets a fresh screen, so modes, colours and saved positions cannot leak from one to the
// next. The screens scroll at the bottom, which is the constructor's default.
void RunDrawCases(const std::vector<DrawCase>& cases) {
  for (const DrawCase& c : cases) {
    AnsiScreen screen(c.columns, c.height);
    screen.Feed(c.input);
    ExpectRows(screen, c.rows, c.name);
    EXPECT_EQ(screen.CursorRow(), c.cursor_row) << c.name;
    EXPECT_EQ(screen.CursorColumn(), c.cursor_column) << c.name;
  }
}

// Exactly one full row at the default width. Since the wrap is immediate, drawing it at column 0
// leaves the cursor at the start of the next row.
const std::string k80(80, 'x');

// In the last-column TAB case the cursor stands at 75, the next multiple of 8 is 80, which is off
// the row, so it stops at 79; Z fills that cell and wraps to row 1, column 0. The octal escapes
// matter: "\x07b" would be read as the single byte 0x7B, while "\007b" ends after three digits.
// The s suffix keeps the bytes after the NUL.
TEST(AnsiScreen, ControlBytes) {
  RunDrawCases({
      {"80 cells wrap at once, so CR LF leaves a blank row", k80 + "\r\nA", {k80, "", "A"}, 2, 1},
      {"CR returns, LF keeps the column", "ab\ncd\rX", {"ab", "X cd"}, 1, 1},
      {"BS steps back without erasing, not past column 1", "\babc\b\bX", {"aXc"}, 0, 2},
      {"TAB goes to the next multiple of 8", "a\tb\tc", {"a       b       c"}, 0, 17},
      {"TAB stops at the last column", std::string(75, '-') + "\tZ", {std::string(75, '-') + "    Z"}, 1, 0},
      {"FF clears and homes", "abc\r\ndef\fX", {"X"}, 0, 1},
      {"NUL is a blank cell", "a\0b"s, {"a b"}, 0, 3},
      {"other control bytes are glyphs", "\x01\x0E\x0F\x15\x1A\x7F", {"\x01\x0E\x0F\x15\x1A\x7F"}, 0, 6},
      {"BEL draws nothing", "a\007b", {"ab"}, 0, 2},
      {"0x9B is a cent sign, not a CSI", "\2332J", {"\2332J"}, 0, 3},
      {"LF on the bottom row scrolls", "1\r\n2\r\n3\r\n4", {"2", "3", "4"}, 2, 1, 10, 3},
      {"the last cell of the bottom row scrolls at once", "1\r\n2\r\n0123456789", {"2", "0123456789", ""}, 2, 0, 10, 3},
  });
}

TEST(AnsiScreen, WrapModes) {
  // This is 81 glyphs, one more than a row holds. With wrap off, b lands in column 79 and c
  // overwrites it there, so the row ends in c and the cursor stays at 79.
  std::string long_line = std::string(79, 'a') + "bc";
  RunDrawCases({
      {"ESC[?7l keeps writing the last column", "\033[?7l" + long_line, {std::string(79, 'a') + "c"}, 0, 79},
      {"ESC[=7l does the same", "\033[=7l" + long_line, {std::string(79, 'a') + "c"}, 0, 79},
      {"so does ESC[7l", "\033[7l" + long_line, {std::string(79, 'a') + "c"}, 0, 79},
      {"ESC[?7h wraps again", "\033[?7l\033[?7h" + k80 + "y", {k80, "y"}, 1, 1},
      {"ESC[7h wraps again", "\033[=7l\033[7h" + k80 + "y", {k80, "y"}, 1, 1},
      {"other DOS video modes change nothing", "\033[=255h\033[=3l" + k80 + "y", {k80, "y"}, 1, 1},
  });
}

// Sequence positions are 1-based and expected ones 0-based: ESC[3;5H puts X at row 2, column 4. In
// the clamping case on the 10 by 3 grid, "a" leaves the cursor in column 1, ESC[99B stops on row 2
// without scrolling, and "end" takes columns 1 to 3, leaving the cursor at 4. "\0337" is ESC
// followed by the digit 7, because an octal escape takes at most three digits.
TEST(AnsiScreen, CursorMoves) {
  RunDrawCases({
      {"CUF skips cells", "ab\033[3CX", {"ab   X"}, 0, 6},
      {"CUF clamps at column 80 and never wraps", "\033[200C\033[C", {}, 0, 79},
      {"CUF to the last column, then a glyph wraps", "\033[200CX", {std::string(79, ' ') + "X"}, 1, 0},
      {"CUB with 0 moves one", "abc\033[0DX", {"abX"}, 0, 3},
      {"CUB clamps at column 1", "ab\033[99DX", {"Xb"}, 0, 1},
      {"CUU clamps at the top", "top\033[5A!", {"top!"}, 0, 4},
      {"CUD clamps at the bottom and does not scroll", "a\033[99Bend\033[B", {"a", "", " end"}, 2, 4, 10, 3},
      {"CUP and HVP are 1-based, missing values are 1", "\033[3;5HX\033[HY\033[2;2fZ", {"Y", " Z", "    X"}, 1, 2},
      {"CUP clamps and reads 0 as 1", "\033[99;99H\033[0;0HA\033[;3HB", {"A B"}, 0, 3},
      {"CHA sets the column", "abc\033[10GX", {"abc      X"}, 0, 10},
      {"CNL and CPL go to column 1", "ab\033[2EX\033[FY", {"ab", "Y", "X"}, 1, 1},
      {"CNL does not scroll", "\033[3;1Hz\033[9E", {"", "", "z"}, 2, 0, 10, 3},
      {"ESC[s and ESC[u save and restore", "ab\033[sXY\033[2;5H\033[uZ", {"abZY"}, 0, 3},
      {"ESC 7 and ESC 8 do too", "ab\0337XY\033[2;5H\0338Z", {"abZY"}, 0, 3},
      {"ESC D moves down, ESC E to the next line", "ab\033Dc\033Ed", {"ab", "  c", "d"}, 2, 1},
      {"ESC M at the top scrolls down", "a\033Mb", {" b", "a"}, 0, 2},
  });
}

// Erasing up to the cursor includes the cursor's own cell: with the cursor at column 2 of "defgh",
// ESC[1J leaves three blanks and "gh". The cursor stays put for the erasing, character and
// scrolling cases, but ESC[2J homes it and inserting lines moves it to column 0, as the ESC[2L
// case shows by starting from column 1.
TEST(AnsiScreen, Erasing) {
  RunDrawCases({
      {"ESC[2J clears and homes the cursor", "abc\r\ndef\033[2JX", {"X"}, 0, 1},
      {"ESC[J erases from the cursor to the end", "abcdef\r\nghi\033[1;3H\033[J", {"ab"}, 0, 2},
      {"ESC[1J erases from the start to the cursor", "abc\r\ndefgh\033[2;3H\033[1J", {"", "   gh"}, 1, 2},
      {"ESC[K erases to the end of the line", "abcdef\r\nxy\033[1;3H\033[K", {"ab", "xy"}, 0, 2},
      {"ESC[1K erases to the cursor", "abcdef\033[1;3H\033[1K", {"   def"}, 0, 2},
      {"ESC[2K erases the line", "abcdef\r\nxy\033[1;3H\033[2K", {"", "xy"}, 0, 2},
      {"ESC[P deletes characters", "abcdef\033[1;2H\033[2P", {"adef"}, 0, 1},
      {"ESC[X erases characters", "abcdef\033[1;2H\033[2X", {"a  def"}, 0, 1},
      {"ESC[@ inserts blanks", "abcdef\033[1;2H\033[2@", {"a  bcdef"}, 0, 1},
      {"ESC[@ pushes cells off the row", "0123456789\033[1;9H\033[5@", {"01234567"}, 0, 8, 10, 3},
      {"ESC[L inserts lines", "a\r\nb\033[1;2H\033[2L", {"", "", "a", "b"}, 0, 0},
      {"ESC[L pushes the bottom row off", "a\r\nb\r\nc\033[1;1H\033[L", {"", "a", "b"}, 0, 0, 10, 3},
      {"ESC[2M deletes lines", "a\r\nb\r\nc\033[1;1H\033[2M", {"c"}, 0, 0},
      {"ESC[S scrolls up, the cursor stays", "a\r\nb\033[S", {"b"}, 1, 1},
      {"ESC[T scrolls down", "a\r\nb\033[T", {"", "a", "b"}, 1, 1},
      {"ESC c resets", "ab\033[?7l\033c" + k80 + "y", {k80, "y"}, 1, 1},
  });
}

// ESC[M is ambiguous: it introduces music but is also delete line. When what follows is not music,
// the deletion must still happen and the bytes already looked at must still be drawn: row 0
// becomes "bbbbbbb", then FAB overwrites its first three cells. A parameter, as in ESC[2M, rules
// music out from the start. The expected "CDE\016cc" is written in octal because a hex escape
// would swallow the two letters c.
TEST(AnsiScreen, MusicIsSkippedWithItsString) {
  RunDrawCases({
      {"ESC[M music", "ok\033[MFT120O4L8CDEFG\x0Emore", {"okmore"}, 0, 6},
      {"ESC[N music", "\033[Nmb t200 c#d-e.\x0Eok", {"ok"}, 0, 2},
      {"ESC[| music", "\033[|CDE\x0Eok", {"ok"}, 0, 2},
      {"ESC[M and a letter outside the music language: delete line, then text",
       "a\r\nbbbbbbb\033[1;1H\033[MFAB\r\n",
       {"FABbbbb"},
       1,
       0},
      {"ESC[M and a control byte", "a\r\nb\033[1;1H\033[M\033[1;3Hc", {"b c"}, 0, 3},
      {"ESC[2M is delete line, not music", "a\r\nb\r\ncccccc\033[1;1H\033[2MCDE\x0E", {"CDE\016cc"}, 0, 4},
      {"ESC[N that is not music drops only itself", "\033[Nxyz", {"xyz"}, 0, 3},
  });
}

// Where a sequence breaks decides what is drawn. A parameter digit after an intermediate ends the
// sequence and is itself drawn, whereas a misplaced private marker spoils the sequence but it is
// still consumed up to its final byte. With 18 parameters the first two still count, so the H goes
// to row 0, column 1. A BEL ends an OSC string but not a DCS string, so "more" is dropped with the
// rest of the data.
TEST(AnsiScreen, BrokenSequencesCannotSwallowText) {
  RunDrawCases({
      {"a control byte ends a CSI and still acts", "a\033[12\r\nb", {"a", "b"}, 1, 1},
      {"a high byte ends a CSI and is drawn", "\033[3\x85x", {"\x85x"}, 0, 2},
      {"a parameter after an intermediate", "\033[ 1x", {"1x"}, 0, 2},
      {"a sequence with an intermediate is dropped", "\033[0;1 Dx", {"x"}, 0, 1},
      {"a misplaced private marker", "\033[1?5Cx", {"x"}, 0, 1},
      {"too many parameters", "\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18Hx", {" x"}, 0, 2},
      {"huge numbers", "\033[99999999999999999999Cx", {std::string(79, ' ') + "x"}, 1, 0},
      {"ESC, then CR", "ab\033\rc", {"cb"}, 0, 1},
      {"ESC, then ESC", "\033\033[2Cx", {"  x"}, 0, 3},
      {"ESC with an intermediate", "\033(Bx", {"x"}, 0, 1},
      {"an OSC string ends at BEL", "\033]0;title\x07t", {"t"}, 0, 1},
      {"a DCS string ends at ST", "\033P1;2|data\x07more\033\\t", {"t"}, 0, 1},
      {"an unterminated APC ends at the next escape", "\033_apc\033[3Cx", {"   x"}, 0, 4},
      {"status requests draw nothing", "\033[6n\033[c\033[0;0 Dx", {"x"}, 0, 1},
  });
}

TEST(AnsiScreen, Attributes) {
  struct Case {
    const char* input;
    unsigned attribute;
  };
  // SGR and PC colours number red and blue the other way round: SGR 31 is PC index 4 and SGR 34 is
  // index 1. So 1;31 gives 4 + 8 = 0x0C, and 5;44 gives 0x80 + 0x10 + 7 = 0x97. Reverse swaps the
  // two colours but leaves intensity with the foreground: red on blue becomes 0x40 + 8 + 1 = 0x49.
  // Concealment also drops the intensity bit, since 0x19 would still be readable on blue.
  const Case cases[] = {
      {"", 0x07},
      {"\033[1;31m", 0x0C},
      {"\033[1m\033[31m", 0x0C},  // a colour change keeps intensity
      {"\033[31m\033[1m", 0x0C},
      {"\033[1;31m\033[34m", 0x09},
      {"\033[1;31;44m\033[0m", 0x07},
      {"\033[1;31;44m\033[m", 0x07},
      {"\033[1;31m\033[22m", 0x04},
      {"\033[1;31m\033[2m", 0x04},
      {"\033[5;44m", 0x97},
      {"\033[6m", 0x87},
      {"\033[5;44m\033[25m", 0x17},
      {"\033[33;42m", 0x26},
      {"\033[36;45m\033[39m", 0x57},
      {"\033[36;45m\033[49m", 0x03},
      {"\033[1;31;44m\033[7m", 0x49},  // reversed: blue on red, still bright
      {"\033[7m\033[27m", 0x07},
      {"\033[1;33;44;8m", 0x11},  // concealed: the background colour on itself
      {"\033[8m\033[28m", 0x07},
      {"\033[4m", 0x07},
      {"\033[38;5;1m", 0x07},  // extended colours: their 5 is no blink
      {"\033[48;2;1;5;3m\033[32m", 0x02},
      {"\033[1;31m\033[?1m", 0x0C},  // private: not SGR
      {"\033[1;31;44m\033c", 0x07},
      {"\033[1;31m\0337\033[0m\0338", 0x0C},
  };
  for (const Case& c : cases) {
    AnsiScreen screen;
    screen.Feed(c.input);
    EXPECT_EQ(screen.Attribute(), c.attribute) << Printable(c.input);
  }
}

TEST(AnsiScreen, CellsTakeTheAttributeAndErasingTakesTheBackground) {
  AnsiScreen screen;
  // Bright yellow is 6 + 8 = 0x0E. The reset and 44 then make the pen 0x17, and ESC[K fills
  // columns 1 to 79 with it, leaving the A and the next row alone.
  screen.Feed("\033[1;33mA\033[0;44m\033[K");
  EXPECT_EQ(screen.CellAt(0, 0), (ScreenCell{'A', 0x0E}));
  EXPECT_EQ(screen.CellAt(0, 1), (ScreenCell{' ', 0x17}));
  EXPECT_EQ(screen.CellAt(0, 79), (ScreenCell{' ', 0x17}));
  EXPECT_EQ(screen.CellAt(1, 0), (ScreenCell{' ', 0x07}));
  // Only the background changes, so the pen goes from 0x17 to 0x47 and the clear fills the whole
  // grid with that. The cell outside the grid is still the plain default, not the pen's colour.
  screen.Feed("\033[41m\033[2J");
  EXPECT_EQ(screen.CellAt(24, 79), (ScreenCell{' ', 0x47}));
  EXPECT_EQ(screen.CellAt(25, 0), ScreenCell{});  // outside: blank
}

TEST(AnsiScreen, Modes) {
  struct Case {
    const char* input;
    bool cursor_visible;
    bool ice;
    bool wrap;
  };
  // One private sequence may carry several modes: ?7;25;33l switches all three off, and the
  // following ?33h brings back iCE colours alone. The last case checks that ESC c returns all
  // three to their starting values.
  const Case cases[] = {
      {"", true, false, true},
      {"\033[?25l", false, false, true},
      {"\033[?25l\033[?25h", true, false, true},
      {"\033[?33h", true, true, true},
      {"\033[?33h\033[?33l", true, false, true},
      {"\033[?7;25;33l\033[?33h", false, true, false},
      {"\033[?25l\033[?33h\033[?7l\033c", true, false, true},
  };
  for (const Case& c : cases) {
    AnsiScreen screen;
    screen.Feed(c.input);
    EXPECT_EQ(screen.CursorVisible(), c.cursor_visible) << Printable(c.input);
    EXPECT_EQ(screen.IceColours(), c.ice) << Printable(c.input);
    EXPECT_EQ(screen.AutoWrap(), c.wrap) << Printable(c.input);
  }
}

TEST(AnsiScreen, BellIsTakenOnce) {
  AnsiScreen screen;
  screen.Feed("ring\x07");
  EXPECT_TRUE(screen.TakeBell());
  EXPECT_FALSE(screen.TakeBell());
  screen.Feed("quiet");
  EXPECT_FALSE(screen.TakeBell());
}

// The rows come out in ascending order, so the expected lists must be written that way too.
std::vector<int> DirtyRows(const AnsiScreen& screen) {
  std::vector<int> rows;
  for (int row = 0; row < screen.Rows(); ++row) {
    if (screen.RowDirty(row)) rows.push_back(row);
  }
  return rows;
}

TEST(AnsiScreen, TracksTheRowsThatChanged) {
  const std::vector<int> all = DirtyRows(AnsiScreen(10, 4));
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));  // a new screen is unpainted

  struct Case {
    const char* name;
    const char* input;
    std::vector<int> dirty;
  };
  // The grid is 10 by 4. In the wrapped line, a, b and c fill columns 7 to 9 of row 1 and d and e
  // go to row 2, so both are dirty. Deleting lines at row 1 shifts everything from there down but
  // leaves row 0 clean. The line feed in the first case goes from row 2 to row 3, the bottom row,
  // so it does not scroll.
  const Case cases[] = {
      {"cursor moves and colours", "\033[3;4H\033[31m\r\n\033[s\033[u", {}},
      {"a glyph", "\033[3;1Hx", {2}},
      {"a wrapped line", "\033[2;8Habcde", {1, 2}},
      {"erasing a line", "\033[4;1H\033[K", {3}},
      {"deleting a line", "\033[2;1H\033[2M", {1, 2, 3}},
      {"a line feed at the bottom", "\033[4;1H\n", {0, 1, 2, 3}},
      {"clearing", "\033[2J", {0, 1, 2, 3}},
      {"switching iCE colours", "\033[?33h", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    AnsiScreen screen(10, 4);
    // A new screen starts with every row dirty, so without this the rows touched by the input
    // could not be told apart.
    screen.ClearDirty();
    EXPECT_EQ(DirtyRows(screen), std::vector<int>{}) << c.name;
    screen.Feed(c.input);
    EXPECT_EQ(DirtyRows(screen), c.dirty) << c.name;
  }
}

TEST(AnsiScreen, GrowsInsteadOfScrollingAndCountsTheRowsUsed) {
  AnsiScreen screen(10, 2, AnsiScreen::AtBottom::kGrow);
  EXPECT_EQ(screen.RowsUsed(), 0);
  // Two of the rows exist already; the line feeds after 2, 3 and 4 each find the cursor on the
  // bottom row and add one, which makes five.
  screen.Feed("1\r\n2\r\n3\r\n4\r\n");
  EXPECT_EQ(screen.Rows(), 5);
  EXPECT_EQ(screen.RowsUsed(), 4);  // the cursor's empty row does not count
  ExpectRows(screen, {"1", "2", "3", "4"}, "grown");
  EXPECT_EQ(screen.CursorRow(), 4);

  // After the clear the cursor goes to row 2, column 3. The x drawn there gives a count of 3,
  // because the blank rows above the lowest drawn one are included.
  screen.Feed("\033[2J\033[3C\033[2B");
  EXPECT_EQ(screen.RowsUsed(), 0);  // moving the cursor draws nothing
  screen.Feed("x");
  EXPECT_EQ(screen.RowsUsed(), 3);
}

TEST(AnsiScreen, RowsUsedFollowsScrolling) {
  AnsiScreen screen(10, 3);
  // The line feeds after 3 and after 4 both scroll, leaving 3, 4 and an empty row. The lowest
  // drawn row moves up with its text, so the count is 2 and not 3.
  screen.Feed("1\r\n2\r\n3\r\n4\r\n");  // the 4 scrolls onto the middle row
  EXPECT_EQ(screen.RowsUsed(), 2);
  screen.Feed("5");
  EXPECT_EQ(screen.RowsUsed(), 3);
  // Scrolling by two carries the 5 from row 2 to row 0, so the count drops from 3 to 1.
  screen.Feed("\033[2S");
  EXPECT_EQ(screen.RowsUsed(), 1);
}

TEST(AnsiScreen, SequencesMaySplitAcrossFeeds) {
  // Between them these put a cut inside parameters, private modes, music, strings, intermediates
  // and doubled escapes, so a new parser state should get an input here as well.
  const std::string inputs[] = {
      "a\033[1;31mb\033[5;44;37mc\033[0m",
      "\033[3;5Hx\033[2Ay\033[?33h\033[?25l\033[=7l" + k80,
      "\033[MFT120CDE\x0Eok\033[2Mz\033[MXq",
      "\033]0;title\x07t\033P1\033\\u\033(Bv\033\033[Cw",
      "12\r\n34\033[s\033[H\033[2K\033[u\0337\033[32m\0338!",
  };
  for (const std::string& input : inputs) {
    AnsiScreen whole;
    whole.Feed(input);
    // Every cut leaves both parts non-empty, and each position is tried, including directly after
    // an ESC and in the middle of a number.
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      AnsiScreen split;
      split.Feed(std::string_view(input).substr(0, cut));
      split.Feed(std::string_view(input).substr(cut));
      ExpectSameScreen(whole, split, "cut at " + std::to_string(cut) + " of " + Printable(input));
    }
  }
}

// ---- real screens ---------------------------------------------------------

using testing::ReadRealScreen;

// The screen part of a file: up to its first 0x1A, and never into its SAUCE
// record or the comment block before it.
std::string ScreenPart(const std::string& file) {
  // With no 0x1A in the file, find returns npos, the largest size_t, and the minimum falls back to
  // the whole file.
  std::size_t end = std::min(file.find('\x1A'), file.size());
  // The size test must come first: for a shorter file the unsigned subtraction would wrap and
  // compare would throw out_of_range.
  if (file.size() >= 128 && file.compare(file.size() - 128, 5, "SAUCE") == 0) {
    std::size_t metadata = file.size() - 128;
    // Byte 104 of the record holds the number of comment lines. The cast keeps counts above 127
    // from turning negative where char is signed, and so into huge sizes.
    std::size_t comments = static_cast<unsigned char>(file[file.size() - 128 + 104]);
    // The block is a 5-byte tag and 64 bytes for each line: two comment lines take 5 + 128 = 133
    // bytes.
    std::size_t block = 5 + 64 * comments;
    // The size comparison guards the subtraction in the same condition, so a count larger than the
    // file allows is ignored and only the record itself is cut off.
    if (comments > 0 && metadata >= block && file.compare(metadata - block, 5, "COMNT") == 0) {
      metadata -= block;
    }
    end = std::min(end, metadata);
  }
  return file.substr(0, end);
}

// Screens saved with bare LF line ends are meant to start each line at
// column 1.
std::string WithCrBeforeBareLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The emulated line feed keeps the column, so without the CR each line would start where the
    // last one ended. The test looks at the input, not the output: existing CR LF pairs pass
    // unchanged, and "\n\n" becomes two full pairs.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The metadata must be cut before any CR is added, because it is found by its distance from the
// end of the file; a CR inserted before a 0x0A byte inside the record would shift that.
std::string ScreenStream(const std::string& name) { return WithCrBeforeBareLf(ScreenPart(ReadRealScreen(name))); }

struct CellCheck {
  int row;
  int column;
  unsigned char glyph;
};

// The rows field is the expected RowsUsed(), not the height of the grid. An empty cell list means
// that only this count is checked.
struct RealScreen {
  const char* file;
  int rows;
  std::vector<CellCheck> cells;
};

// Built on the first call and shared by the tests that loop over it.
const std::vector<RealScreen>& RealScreens() {
  static const std::vector<RealScreen> screens = {
      // Its picture relies on 80-cell rows wrapping by themselves.
      {"adv-xibalba1.ans", 183, {{11, 19, 'T'}, {180, 0, 0xDC}, {180, 79, 0xDC}, {182, 79, 0xDF}}},
      {"x84-po-help.ans", 24, {}},
      {"adv-force9.ans", 24, {}},
      // A box drawn with CUU, CUD, CUB and CUF between bare LFs: its
      // corners line up only if every move lands right.
      {"adv-tqw_ad.ans",
       64,
       {{24, 11, 0xDA}, {24, 68, 0xBF}, {26, 11, 0xC3}, {26, 68, 0xB4}, {63, 11, 0xC0}, {63, 68, 0xD9}, {25, 21, 't'}}},
      {"x84-main.ans", 14, {{11, 1, '['}, {13, 1, '-'}}},
      {"x84-main.asc", 19, {}},
      {"x84-jah-menu.ans", 23, {{0, 0, 0xDB}, {5, 10, 'o'}, {20, 75, 'j'}}},
      {"adv-fluph2.ans", 19, {{8, 7, 0x15}, {18, 18, 0xB0}}},
      {"x84-pwreset.asc", 22, {}},
      // The fake metadata inside the picture, NUL bytes drawn as blanks.
      {"alove-bs-alove.ans",
       59,
       {{39, 0, 'S'}, {39, 6, '0'}, {40, 12, 0x19}, {40, 13, ' '}, {40, 15, 0x01}, {40, 26, 0x12}}},
      {"x84-bjasc192.ans", 40, {{8, 37, 'X'}, {8, 38, 0x01}, {11, 66, 0x7F}, {34, 65, 0x7F}}},
  };
  return screens;
}

TEST(AnsiScreenRealScreens, DrawWithTheirRowCountsAndGlyphsInPlace) {
  for (const RealScreen& real : RealScreens()) {
    // Growing keeps every row of a tall file at its own index. On a scrolling 25-row screen the
    // check at row 180 would fall outside the grid.
    AnsiScreen screen(80, 25, AnsiScreen::AtBottom::kGrow);
    screen.Feed(ScreenStream(real.file));
    EXPECT_EQ(screen.RowsUsed(), real.rows) << real.file;
    for (const CellCheck& check : real.cells) {
      // The conversion to int makes a failure print numbers instead of raw CP437 bytes.
      EXPECT_EQ(int{screen.CellAt(check.row, check.column).glyph}, int{check.glyph})
          << real.file << " at " << check.row << "," << check.column;
    }
  }
}

TEST(AnsiScreenRealScreens, FeedingByteByByteGivesTheSameScreen) {
  for (const RealScreen& real : RealScreens()) {
    std::string stream = ScreenStream(real.file);
    AnsiScreen whole(80, 25, AnsiScreen::AtBottom::kGrow);
    whole.Feed(stream);
    AnsiScreen bytewise(80, 25, AnsiScreen::AtBottom::kGrow);
    // The view points at the loop variable and is good only for this one call, so anything the
    // parser needs later must be kept in the screen itself.
    for (char byte : stream) bytewise.Feed(std::string_view(&byte, 1));
    ExpectSameScreen(whole, bytewise, real.file);
  }
}

TEST(AnsiScreenRealScreens, PlainScreensLandLineForLine) {
  for (const char* name : {"x84-main.asc", "x84-pwreset.asc"}) {
    std::string text = ScreenPart(ReadRealScreen(name));
    AnsiScreen screen(80, 25, AnsiScreen::AtBottom::kGrow);
    // Only the drawn copy gets the added CRs; the text itself stays as the source of the expected
    // lines.
    screen.Feed(WithCrBeforeBareLf(text));
    std::istringstream lines(text);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
      // getline splits at the LF only, so the CR of a CR LF pair is still on the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The same trimming as in RowText, so that trailing blanks in the file do not count as a
      // difference. Line and row numbers agree only while each line is shorter than 80 cells,
      // since a full row wraps by itself and its line feed then moves down once more.
      line.erase(line.find_last_not_of(' ') + 1);
      EXPECT_EQ(RowText(screen, row), line) << name << ", row " << row;
      ++row;
    }
  }
}

TEST(AnsiScreenRealScreens, ModeSequencesInArtTakeEffect) {
  AnsiScreen fluph(80, 25, AnsiScreen::AtBottom::kGrow);
  fluph.Feed(ScreenStream("adv-fluph2.ans"));  // starts ESC[7h ... ESC[?33h
  EXPECT_TRUE(fluph.IceColours());
  EXPECT_TRUE(fluph.AutoWrap());

  AnsiScreen xibalba(80, 25, AnsiScreen::AtBottom::kGrow);
  // The cell checked below gets 0x95 from that sequence: 0x80 for the 5, 0x10 for blue background
  // 44 and 5 for magenta foreground 35.
  xibalba.Feed(ScreenStream("adv-xibalba1.ans"));
  // ESC[0;5;44;35m and the like: the top bit is kept for the view to read
  // as a bright background.
  EXPECT_EQ(xibalba.CellAt(94, 33), (ScreenCell{0xB1, 0x95}));
}

}  // namespace
}  // namespace doorkit
