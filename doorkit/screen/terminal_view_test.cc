// Tests of the local view. What the view writes is played into a model of a
// wide Linux terminal that knows only the sequences the view may send and
// records everything else as a problem; the tests then look at the model's
// cells, cursor and colours, and at the bytes themselves.
#include "doorkit/screen/terminal_view.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/cp437.h"
#include "doorkit/testing/printable.h"
#include "doorkit/testing/real_screens.h"

namespace doorkit {
namespace {

using namespace std::string_literals;

using testing::Printable;

// One cell's colours as SGR numbers, not PC attribute bits, so a bright colour is 90-97 or 100-107
// instead of a separate flag. The defaults 39 and 49 equal no colour the tests expect, so a cell
// painted without an explicit colour fails the comparison with, say, 37 on 40.
struct Colours {
  int foreground = 39;  // SGR numbers; 39 and 49 are the terminal's defaults
  int background = 49;
  bool blink = false;
  friend bool operator==(const Colours&, const Colours&) = default;
};

// A cell keeps its '#' until the view clears or overwrites it, so an area the first paint forgot
// to erase can be told from one it blanked.
struct TerminalCell {
  char32_t glyph = U'#';  // what the shell left there before the door ran
  Colours colours;
};

// Plays the view's output into a grid of cells. Write feeds Step, which handles one item at a
// time: a bell, a glyph for Put, or an escape for Escape, Sequence and Rendition. Whatever is not
// on the list of accepted sequences is added to problems and parsing goes on, so a test checks
// once at the end that problems is empty. The grid is larger than 80 x 25 on purpose: stray output
// lands in view instead of being clipped or wrapped.
class FakeTerminal {
 public:
  static constexpr int kColumns = 132;
  static constexpr int kRows = 50;

  explicit FakeTerminal(bool utf8) : utf8_(utf8), cells_(kRows, std::vector<TerminalCell>(kColumns)) {}

  // The callback holds a pointer to this object, so the terminal has to outlive the view and stay
  // where it is; the tests declare it before the view.
  std::function<void(std::string_view)> Writer() {
    return [this](std::string_view bytes) { Write(bytes); };
  }

  // Starts the per-write records anew, while problems, bells and writes add up over the whole
  // test. Each call is parsed by itself, so a sequence or UTF-8 character split between two writes
  // is reported as unfinished or broken.
  void Write(std::string_view bytes) {
    ++writes;
    last_write = std::string(bytes);
    all_writes += last_write;
    rows_painted.clear();
    sgr_count = 0;
    position_known_ = false;  // the view must not rely on where it left off
    // Step returns the index after what it consumed, at least i + 1 even for bad input, so the
    // loop ends.
    for (std::size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

  const TerminalCell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  // Something other than the view writing on the terminal.
  void Scribble(int row, int column, std::u32string_view text) {
    // Changes glyphs only, behind the view's back: the colours stay, and neither writes nor
    // rows_painted notices.
    for (char32_t glyph : text) {
      cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column++)].glyph = glyph;
    }
  }

  std::u32string RowText(int row, int columns = TerminalView::kColumns) const {
    std::u32string text;
    for (int column = 0; column < columns; ++column) text += At(row, column).glyph;
    return text;
  }

  std::vector<std::string> problems;
  int writes = 0;
  std::string last_write;
  std::string all_writes;
  std::set<int> rows_painted;  // in the last write
  int sgr_count = 0;           // in the last write
  int bells = 0;
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = true;
  bool wrap = true;
  // SGR 1 gets its own flag rather than an entry in problems, and stays set once seen.
  bool bold_seen = false;

 private:
  // In plain mode a byte from 0x80 up is stored under its own number, so 0xDA becomes U+00DA and
  // not a box corner. Tests of a plain terminal therefore compare bytes, not CP437 glyphs.
  std::size_t Step(std::string_view bytes, std::size_t i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) return Escape(bytes, i);
    if (byte == 0x07) {
      ++bells;
      return i + 1;
    }
    // Carriage return, line feed and tab count as problems too; the view has to move the cursor
    // with sequences.
    if (byte < 0x20 || byte == 0x7F) {
      problems.push_back("raw control byte " + std::to_string(byte));
      return i + 1;
    }
    if (!utf8_ || byte < 0x80) {
      Put(byte);
      return i + 1;
    }
    // The lead byte gives the length: 0xE2 means 3. A continuation byte in the lead position
    // (0x80-0xBF) gives 0 and is reported, as is a character cut off by the end of the write.
    int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) {
      problems.push_back("broken UTF-8");
      return i + 1;
    }
    // The mask keeps the lead byte's payload bits, and each later byte adds six. For E2 94 8C:
    // 0xE2 & 0x0F is 2, then 2 << 6 | 0x14 is 0x94, then 0x94 << 6 | 0x0C is 0x250C.
    char32_t cp = byte & (0x7F >> length);
    for (std::size_t k = 1; k < static_cast<std::size_t>(length); ++k) {
      cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    Put(cp);
    return i + static_cast<std::size_t>(length);
  }

  // Accepts ESC E and CSI sequences. ESC E moves the cursor but does not count as an explicit
  // position, so text straight after it is still a problem unless a position was sent earlier in
  // the same write. For any other escape only the ESC byte is skipped, and what follows is read as
  // ordinary input.
  std::size_t Escape(std::string_view bytes, std::size_t i) {
    if (bytes.substr(i, 2) == "\033E") {
      cursor_column = 0;
      ++cursor_row;
      return i + 2;
    }
    if (bytes.substr(i, 2) != "\033[") {
      problems.push_back("unexpected escape");
      return i + 1;
    }
    // Parameters run up to the first byte that is not a digit, ';' or '?', and that byte is the
    // final one. The '?' stays in the string so that Sequence can tell "?25" from "25".
    std::size_t end = i + 2;
    while (end < bytes.size() && std::string_view("0123456789;?").find(bytes[end]) != std::string_view::npos) {
      ++end;
    }
    if (end == bytes.size()) {
      problems.push_back("unfinished sequence");
      return end;
    }
    std::string parameters(bytes.substr(i + 2, end - i - 2));
    Sequence(parameters, bytes[end]);
    return end + 1;
  }

  // Splits "0;31;40" into 0, 31 and 40; an empty field between semicolons counts as 0. An empty
  // string gives an empty list, so a bare ESC [ H is a bad position rather than a move home.
  static std::vector<int> Numbers(const std::string& parameters) {
    std::vector<int> numbers;
    std::istringstream in(parameters);
    std::string part;
    while (std::getline(in, part, ';')) numbers.push_back(part.empty() ? 0 : std::stoi(part));
    return numbers;
  }

  // The list of sequences the view may send. The order matters for 'K': it is accepted only as
  // "2K", only on the status row and only when the test allows that row; otherwise it falls
  // through to the problem at the end.
  void Sequence(const std::string& parameters, char final_byte) {
    if (parameters == "?25" && (final_byte == 'h' || final_byte == 'l')) {
      cursor_visible = final_byte == 'h';
    } else if (parameters == "?7" && (final_byte == 'h' || final_byte == 'l')) {
      wrap = final_byte == 'h';
    } else if (parameters == "2" && final_byte == 'K' && status_row_allowed && cursor_row == TerminalView::kStatusRow) {
      // Erased cells take the colours in force, over the full 132 columns, so an erase sent before
      // the colours are reset leaves visible traces.
      cells_[static_cast<std::size_t>(cursor_row)].assign(kColumns, TerminalCell{U' ', colours_});
    } else if (parameters == "2" && final_byte == 'J') {
      // Clears all 50 rows but adds nothing to rows_painted. A count of 25 painted rows therefore
      // means that text was written on each of them.
      for (auto& row : cells_) row.assign(kColumns, TerminalCell{U' ', colours_});
    } else if (final_byte == 'H') {
      std::vector<int> at = Numbers(parameters);
      // Positions are 1-based on the wire and 0-based here: "3;70" becomes row 2, column 69. A bad
      // position leaves the cursor where it was.
      if (at.size() != 2 || at[0] < 1 || at[0] > kRows || at[1] < 1 || at[1] > kColumns) {
        problems.push_back("bad position " + parameters);
        return;
      }
      cursor_row = at[0] - 1;
      cursor_column = at[1] - 1;
      position_known_ = true;
    } else if (final_byte == 'm') {
      // Counts sequences, not parameters: one sequence that sets both colours counts once.
      ++sgr_count;
      for (int p : Numbers(parameters)) Rendition(p);
    } else {
      problems.push_back("unexpected sequence " + parameters + final_byte);
    }
  }

  // 39 and 49 are refused, so the only way back to the default colours is 0. SGR 1 is noted but
  // changes no colour, because brightness has to come from the colour number.
  void Rendition(int p) {
    if (p == 0) {
      colours_ = Colours{};
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      colours_.foreground = p;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      colours_.background = p;
    } else if (p == 5) {
      colours_.blink = true;
    } else if (p == 1) {
      bold_seen = true;
    } else {
      problems.push_back("unexpected SGR " + std::to_string(p));
    }
  }

  // Text without a position in the same write is reported but still drawn where the cursor stands.
  // Text outside the permitted area is reported and dropped, which also keeps the index below
  // within the grid.
  void Put(char32_t glyph) {
    if (!position_known_) problems.push_back("text before an explicit position");
    const bool status_row = status_row_allowed && cursor_row == TerminalView::kStatusRow;
    if ((cursor_row >= TerminalView::kRows && !status_row) || cursor_column >= TerminalView::kColumns) {
      problems.push_back("text outside the 80 x 25 area at " + std::to_string(cursor_row) + "," +
                         std::to_string(cursor_column));
      return;
    }
    cells_[static_cast<std::size_t>(cursor_row)][static_cast<std::size_t>(cursor_column)] =
        TerminalCell{glyph, colours_};
    rows_painted.insert(cursor_row);
    ++cursor_column;  // never past 80 here: each row is placed anew
  }

  bool utf8_;
  std::vector<std::vector<TerminalCell>> cells_;

 public:
  // The status line's row below the screen may be written (and erased).
  bool status_row_allowed = false;

 private:
  // Kept from one write to the next, as on a real terminal, unlike the known position, which each
  // write has to establish again.
  Colours colours_;
  bool position_known_ = false;
};

// The colours a PC attribute must come out as, written out per case.
Colours Expected(int foreground, int background, bool blink = false) { return Colours{foreground, background, blink}; }

// Translates an attribute independently of the view's own code. 0x9F gives foreground 90 + 7 = 97
// and background blue, PC colour 1 but ANSI colour 4: with ice colours that is 104 without blink,
// without them 44 with blink.
Colours ColoursOf(unsigned char attribute, bool ice) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  bool top = (attribute & 0x80) != 0;
  return Colours{(attribute & 0x08 ? 90 : 30) + kAnsi[attribute & 7],
                 (top && ice ? 100 : 40) + kAnsi[(attribute >> 4) & 7], top && !ice};
}

// The terminal's 80 x 25 area shows exactly the emulated screen.
void ExpectTerminalShowsScreen(const FakeTerminal& terminal, const AnsiScreen& screen, const std::string& label) {
  // Glyph 0 is expected as a space. ASSERT stops at the first wrong cell instead of reporting up
  // to 2000, but it leaves only this helper; the calling test goes on.
  for (int row = 0; row < TerminalView::kRows; ++row) {
    for (int column = 0; column < TerminalView::kColumns; ++column) {
      ScreenCell cell = screen.CellAt(row, column);
      char32_t glyph = cell.glyph == 0 ? U' ' : Cp437ToUnicode(cell.glyph);
      const TerminalCell& shown = terminal.At(row, column);
      ASSERT_EQ(shown.glyph, glyph) << label << " at " << row << "," << column;
      ASSERT_EQ(shown.colours, ColoursOf(cell.attribute, screen.IceColours()))
          << label << " at " << row << "," << column;
    }
  }
}

TEST(TerminalView, FirstShowPaintsEveryRowAtExplicitPositions) {
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  // Column 70 leaves room for 11 characters, columns 69 to 79 counted from 0, so "wraps at on"
  // stays on row 2 and "ce" starts row 3.
  view.Show("Hello\r\n\033[3;70Hwraps at once");
  EXPECT_EQ(terminal.writes, 1);
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
  EXPECT_EQ(terminal.rows_painted.size(), 25u);
  EXPECT_EQ(terminal.RowText(0).substr(0, 6), U"Hello ");
  EXPECT_EQ(terminal.RowText(2).substr(69), U"wraps at on");
  EXPECT_EQ(terminal.RowText(3).substr(0, 3), U"ce ");
  // What the shell left right of and below the 80 x 25 area is cleared.
  EXPECT_EQ(terminal.At(0, 100).glyph, U' ');
  EXPECT_EQ(terminal.At(40, 0).glyph, U' ');
  ExpectTerminalShowsScreen(terminal, view.screen(), "first show");
}

TEST(TerminalView, ColoursAreExplicit) {
  struct Case {
    const char* stream;
    bool ice;
    Colours colours;
  };
  // The same stream "1;5;44" appears with ice colours off and on, giving 44 with blink and 104
  // without. The last two cases show that ?33h and ?33l in the stream override what SetIceColours
  // was told beforehand.
  const Case cases[] = {
      {"X", false, Expected(37, 40)},
      {"\033[1;31mX", false, Expected(91, 40)},  // bright by colour number, not by bold
      {"\033[1m\033[34mX", false, Expected(94, 40)},
      {"\033[33;42mX", false, Expected(33, 42)},
      {"\033[30;47mX", false, Expected(30, 47)},
      {"\033[1;30mX", false, Expected(90, 40)},
      {"\033[7mX", false, Expected(30, 47)},
      {"\033[1;5;44mX", false, Expected(97, 44, true)},
      {"\033[1;5;44mX", true, Expected(97, 104)},
      {"\033[?33h\033[5;46;31mX", false, Expected(31, 106)},
      {"\033[?33h\033[?33l\033[5;46;31mX", true, Expected(31, 46, true)},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal(true);
    TerminalView view(terminal.Writer(), true);
    view.SetIceColours(c.ice);
    view.Show(c.stream);
    EXPECT_EQ(terminal.At(0, 0).colours, c.colours) << Printable(c.stream);
    EXPECT_EQ(terminal.At(0, 1).colours, Expected(37, 40)) << Printable(c.stream);  // untouched
    EXPECT_FALSE(terminal.bold_seen) << Printable(c.stream);
    EXPECT_EQ(terminal.problems, std::vector<std::string>{}) << Printable(c.stream);
  }
}

TEST(TerminalView, GlyphsAsUtf8OrAsPlainBytes) {
  struct Case {
    unsigned char byte;
    char32_t utf8_glyph;
    char plain_byte;
  };
  const Case cases[] = {
      {0xDA, U'\u250C', '\xDA'}, {0xC4, U'\u2500', '\xC4'}, {0xBF, U'\u2510', '\xBF'}, {0xB3, U'\u2502', '\xB3'},
      {0xDB, U'\u2588', '\xDB'}, {0x01, U'\u263A', '.'},    {0x0E, U'\u266B', '.'},    {0x1A, U'\u2192', '.'},
      {0x7F, U'\u2302', '.'},    {0x00, U' ', ' '},         {0x9B, U'\u00A2', '\x9B'}, {0xFF, U'\u00A0', '\xFF'},
      {'A', U'A', 'A'},          {'~', U'~', '~'},
  };
  // None of these bytes moves the cursor in a special way and all 14 fit on one row, so case i is
  // found in column i.
  std::string stream;
  for (const Case& c : cases) stream += static_cast<char>(c.byte);

  FakeTerminal utf8_terminal(true);
  TerminalView utf8_view(utf8_terminal.Writer(), true);
  utf8_view.Show(stream);
  FakeTerminal plain_terminal(false);
  TerminalView plain_view(plain_terminal.Writer(), false);
  plain_view.Show(stream);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    int column = static_cast<int>(i);
    EXPECT_EQ(utf8_terminal.At(0, column).glyph, cases[i].utf8_glyph) << "byte " << int{cases[i].byte};
    EXPECT_EQ(plain_terminal.At(0, column).glyph, static_cast<unsigned char>(cases[i].plain_byte))
        << "byte " << int{cases[i].byte};
  }
  EXPECT_EQ(utf8_terminal.problems, std::vector<std::string>{});
  EXPECT_EQ(plain_terminal.problems, std::vector<std::string>{});
}

TEST(TerminalView, NoRawControlBytesReachTheTerminal) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::string streams[] = {
      every_byte,
      "\033[MFT120CDE\016a\016\017\033c\033]0;x\007\033[2Mb\033[N\030\032",
      "\033[?7l" + std::string(100, '\x0F') + "\033[?33h\033[5;41m\x0E\033[25;1H\n\n\x0C",
  };
  for (bool utf8 : {true, false}) {
    for (const std::string& stream : streams) {
      FakeTerminal terminal(utf8);
      TerminalView view(terminal.Writer(), utf8);
      view.Show(stream);
      // The second pass starts from the cursor, modes and any unfinished sequence the first one
      // left behind, and goes through the partial repaint instead of the full one.
      view.Show(stream);
      view.Leave();
      EXPECT_EQ(terminal.problems, std::vector<std::string>{}) << "utf8 " << utf8;
      // Looks at the bytes directly as well, so the result does not rest on the model's parsing
      // alone.
      for (char c : terminal.all_writes) {
        auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || byte == 0x1B || byte == 0x07) << "byte " << int{byte};
      }
    }
  }
}

TEST(TerminalView, RepaintsOnlyTheRowsThatChanged) {
  struct Step {
    const char* stream;
    std::set<int> rows;
  };
  // The steps build on one another, so their order matters. A row counts as changed when it is
  // written to, even with the same content: the fourth step writes "xyz" over an identical "xyz"
  // and row 2 is still expected.
  const Step steps[] = {
      {"\033[5;1Hb", {4}},
      {"\033[10;10H\033[31m", {}},  // cursor and colour alone: nothing to repaint
      {"\033[3;78Hxyz", {2}},       // the wrap moves the cursor only
      {"\033[3;78Hxyzw", {2, 3}},
      {"\033[12;1H\033[2M", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {"\033[25;1H\n", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  // Uses up the full repaint of the first Show; without it the first step would paint all 25 rows.
  view.Show("top");
  for (const Step& step : steps) {
    view.Show(step.stream);
    EXPECT_EQ(terminal.rows_painted, step.rows) << Printable(step.stream);
    ExpectTerminalShowsScreen(terminal, view.screen(), Printable(step.stream));
  }
  // A step that repaints no row still costs one write, because the cursor has to be placed.
  EXPECT_EQ(terminal.writes, 1 + static_cast<int>(std::size(steps)));
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
}

TEST(TerminalView, SendsColoursOnlyWhenTheyChange) {
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  // Gets the full repaint out of the way, so that the count below covers row 0 alone.
  view.Show("");
  view.Show("\033[31mAAAA\033[32mBB\033[0m");
  EXPECT_EQ(terminal.sgr_count, 3);  // red, green, then grey for the rest of the row
}

TEST(TerminalView, PlacesTheCursorAndPassesTheBell) {
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  view.Show("ab\r\ncd\033[?25l\x07");
  EXPECT_EQ(terminal.cursor_row, 1);
  EXPECT_EQ(terminal.cursor_column, 2);
  EXPECT_FALSE(terminal.cursor_visible);
  EXPECT_EQ(terminal.bells, 1);
  view.Show("\033[?25h\033[20;30H");
  EXPECT_EQ(terminal.cursor_row, 19);
  EXPECT_EQ(terminal.cursor_column, 29);
  EXPECT_TRUE(terminal.cursor_visible);
  // Bells add up over all writes, so a total still at 1 shows that the second Show did not ring
  // the earlier bell again.
  EXPECT_EQ(terminal.bells, 1);
  EXPECT_TRUE(terminal.wrap);  // left on for whatever writes next
}

TEST(TerminalView, IceColoursRepaintOnTheNextShow) {
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  view.Show("\033[5;41mX");
  EXPECT_EQ(terminal.At(0, 0).colours, Expected(37, 41, true));
  view.SetIceColours(true);
  // An empty stream is enough: the new meaning of the blink bit may alter any cell, so all 25 rows
  // are painted and 41 with blink becomes 101 without.
  view.Show("");
  EXPECT_EQ(terminal.rows_painted.size(), 25u);
  EXPECT_EQ(terminal.At(0, 0).colours, Expected(37, 101));
}

TEST(TerminalView, RedrawRepaintsEverythingInOneWrite) {
  FakeTerminal terminal(true);
  TerminalView view(terminal.Writer(), true);
  view.Show("\033[1;32mgreen\033[0m\r\n\xC9\xCD\xBB");
  terminal.Scribble(0, 0, U"scribbled over");
  // Row 29 lies below everything the view paints, so only clearing the whole terminal can remove
  // this text.
  terminal.Scribble(29, 0, U"and below");
  view.Redraw();
  EXPECT_EQ(terminal.writes, 2);
  EXPECT_EQ(terminal.rows_painted.size(), 25u);
  EXPECT_EQ(terminal.At(29, 0).glyph, U' ');
  ExpectTerminalShowsScreen(terminal, view.screen(), "redraw");
}

TEST(TerminalView, LeaveResetsAndPutsTheCursorBelowTheLastRowUsed) {
  struct Case {
    const char* stream;
    int cursor_row;
  };
  // The last row used does not depend on the cursor: the third stream goes back to the top and
  // still ends on row 2. The last stream hides the cursor and sets a background, both of which
  // Leave has to undo.
  const Case cases[] = {
      {"", 0},
      {"one\r\ntwo\r\n", 2},
      {"one\r\ntwo\033[1;1H", 2},
      {"\033[?25l\033[44m\033[25;1Hbottom", 25},  // the line under the screen
  };
  for (const Case& c : cases) {
    FakeTerminal terminal(true);
    TerminalView view(terminal.Writer(), true);
    view.Show(c.stream);
    view.Leave();
    std::string label = Printable(c.stream);
    EXPECT_EQ(terminal.cursor_row, c.cursor_row) << label;
    EXPECT_EQ(terminal.cursor_column, 0) << label;
    EXPECT_TRUE(terminal.cursor_visible) << label;
    EXPECT_TRUE(terminal.wrap) << label;
    // The reset has to come first so that whatever Leave erases or writes afterwards gets the
    // default colours and not the blue background of the last case.
    EXPECT_EQ(terminal.last_write.substr(0, 4), "\033[0m") << label;
    EXPECT_EQ(terminal.writes, 2) << label;
    EXPECT_EQ(terminal.problems, std::vector<std::string>{}) << label;
  }
}

using testing::ReadRealScreen;

TEST(TerminalView, RealScreensInPiecesStayInStep) {
  // Tall pictures scroll the screen many times; pieces of odd sizes cut
  // through sequences and glyph runs.
  for (const char* name :
       {"adv-xibalba1.ans", "adv-tqw_ad.ans", "x84-bjasc192.ans", "alove-bs-alove.ans", "adv-fluph2.ans"}) {
    std::string file = ReadRealScreen(name);
    // 0x1A is the DOS end-of-file mark, and what follows it is not part of the picture. A file
    // without one is used whole, since substr accepts npos as a length.
    std::string stream = file.substr(0, file.find('\x1A'));
    for (bool utf8 : {true, false}) {
      FakeTerminal terminal(utf8);
      TerminalView view(terminal.Writer(), utf8);
      for (std::size_t at = 0; at < stream.size(); at += 397) {
        view.Show(std::string_view(stream).substr(at, 397));
        // Only the UTF-8 model holds Unicode glyphs to compare with; the plain run checks for
        // problems and bold alone.
        if (utf8) ExpectTerminalShowsScreen(terminal, view.screen(), name);
      }
      EXPECT_EQ(terminal.problems, std::vector<std::string>{}) << name;
      EXPECT_FALSE(terminal.bold_seen) << name;
    }
  }
}

// The sysop's status line: on the row below the screen, black on grey,
// painted when it changes and with every full repaint, and never touched by
// the screen's stream; taken away when the view is left.
TEST(TerminalView, StatusLineOnTheRowBelowTheScreen) {
  FakeTerminal terminal(true);
  // Without this the model reports any text on the row below the screen.
  terminal.status_row_allowed = true;
  TerminalView view(terminal.Writer(), true);
  view.SetStatusLine(" Wrenfield   Ada Reed   Level 20   30 min left");
  EXPECT_EQ(terminal.writes, 0);  // painted with the first screen
  // Clearing the screen and scrolling from row 25 both happen inside the emulated screen. If
  // either were passed to the terminal, the status line would be wiped or moved.
  view.Show("\033[2J\033[25;1Hlast row\r\nscrolls");
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
  EXPECT_EQ(terminal.RowText(TerminalView::kStatusRow),
            U" Wrenfield   Ada Reed   Level 20   30 min left" + std::u32string(34, U' '));
  EXPECT_EQ(terminal.At(TerminalView::kStatusRow, 3).colours, Expected(30, 47));
  EXPECT_EQ(terminal.RowText(24).substr(0, 8), U"scrolls ");

  // Once the screen has been painted, a changed text is written at once, in a write that touches
  // the status row only.
  view.SetStatusLine(" Wrenfield   Ada Reed   Level 20   29 min left");
  EXPECT_EQ(terminal.writes, 2);
  EXPECT_EQ(terminal.rows_painted, std::set<int>{TerminalView::kStatusRow});
  EXPECT_EQ(terminal.RowText(TerminalView::kStatusRow).substr(0, 46),
            U" Wrenfield   Ada Reed   Level 20   29 min left");
  view.SetStatusLine(" Wrenfield   Ada Reed   Level 20   29 min left");
  EXPECT_EQ(terminal.writes, 2);  // unchanged: nothing written

  view.Show("x");
  EXPECT_EQ(terminal.rows_painted.count(TerminalView::kStatusRow), 0u);
  view.Redraw();
  EXPECT_EQ(terminal.rows_painted.count(TerminalView::kStatusRow), 1u);
  EXPECT_EQ(terminal.RowText(TerminalView::kStatusRow).substr(0, 10), U" Wrenfield");

  view.Leave();
  EXPECT_EQ(terminal.RowText(TerminalView::kStatusRow), std::u32string(80, U' '));
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
}

TEST(TerminalView, NoStatusLineMeansNothingBelowTheScreen) {
  FakeTerminal terminal(true);  // any write below row 25 is a problem here
  TerminalView view(terminal.Writer(), true);
  view.SetStatusLine("");
  view.Show("hello");
  view.SetStatusLine("");
  view.Leave();
  // One write for Show and one for Leave: setting an empty status line writes nothing, before the
  // first paint or after it.
  EXPECT_EQ(terminal.writes, 2);
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace doorkit
