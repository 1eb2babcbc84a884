// Painting the emulated screen onto a Linux terminal.
#include "doorkit/screen/terminal_view.h"

#include <algorithm>
#include <utility>

#include "doorkit/cp437.h"
#include "doorkit/screen/ansi_facts.h"

namespace doorkit {
namespace {

constexpr std::string_view kHideCursor = "\033[?25l";
constexpr std::string_view kShowCursor = "\033[?25h";
// The view places every row itself; with wrapping off, a terminal narrower
// than 80 columns cuts rows short instead of scrolling the whole picture.
constexpr std::string_view kWrapOff = "\033[?7l";
constexpr std::string_view kWrapOn = "\033[?7h";
constexpr std::string_view kDefaultColours = "\033[0m";
constexpr std::string_view kClearTerminal = "\033[2J";
constexpr std::string_view kNextLine = "\033E";  // scrolls at the bottom
constexpr char kBell = '\x07';
constexpr std::string_view kEraseLine = "\033[2K";
// Black on light grey, as DOS status lines were.
constexpr unsigned char kStatusAttribute = 0x70;

}  // namespace

TerminalView::TerminalView(std::function<void(std::string_view)> write_to_terminal, bool utf8)
    : write_(std::move(write_to_terminal)), utf8_(utf8), screen_(kColumns, kRows) {}

void TerminalView::Show(std::string_view cp437_stream) {
  screen_.Feed(cp437_stream);
  Paint(!painted_);
}

void TerminalView::SetIceColours(bool on) { screen_.SetIceColours(on); }

void TerminalView::Redraw() { Paint(true); }

void TerminalView::SetStatusLine(std::string_view cp437_text) {
  std::string padded(cp437_text.substr(0, kColumns));
  if (!padded.empty()) padded.resize(kColumns, ' ');
  if (padded == status_) return;
  // A line taken away sits on a row the terminal no longer has (it has
  // shrunk below 26 rows); one that changes is painted at once.
  status_ = std::move(padded);
  if (status_.empty() || !painted_) return;
  update_.clear();
  update_ += kHideCursor;
  update_ += kWrapOff;
  AppendStatusLine();
  AppendCursorPosition(screen_.CursorRow(), screen_.CursorColumn());
  update_ += kWrapOn;
  if (screen_.CursorVisible()) update_ += kShowCursor;
  write_(update_);
}

void TerminalView::AppendStatusLine() {
  AppendCursorPosition(kStatusRow, 0);
  AppendSgr(kStatusAttribute);
  for (char c : status_) AppendCell({static_cast<unsigned char>(c), kStatusAttribute});
  update_ += kDefaultColours;
}

void TerminalView::Leave() {
  update_.clear();
  update_ += kDefaultColours;
  update_ += kWrapOn;
  // The status line is the session's; the shell's prompt does not sit on it.
  if (!status_.empty() && painted_) {
    AppendCursorPosition(kStatusRow, 0);
    update_ += kEraseLine;
  }
  int last_row_used = std::min(screen_.RowsUsed(), kRows);
  if (last_row_used == 0) {
    AppendCursorPosition(0, 0);
  } else {
    AppendCursorPosition(last_row_used - 1, 0);
    update_ += kNextLine;
  }
  update_ += kShowCursor;
  write_(update_);
}

void TerminalView::Paint(bool everything) {
  update_.clear();
  update_ += kHideCursor;  // no cursor flicker while rows are rewritten
  update_ += kWrapOff;
  if (everything) {
    update_ += kDefaultColours;
    update_ += kClearTerminal;  // also what lies right of and below the screen
  }
  // The terminal's colours are unknown at the start of each update: other
  // output may have come between.
  int colours_in_effect = -1;
  for (int row = 0; row < kRows; ++row) {
    if (!everything && !screen_.RowDirty(row)) continue;
    AppendCursorPosition(row, 0);
    for (int column = 0; column < kColumns; ++column) {
      ScreenCell cell = screen_.CellAt(row, column);
      if (cell.attribute != colours_in_effect) {
        AppendSgr(cell.attribute);
        colours_in_effect = cell.attribute;
      }
      AppendCell(cell);
    }
  }
  screen_.ClearDirty();
  painted_ = true;
  // A full repaint cleared the terminal, the status line too.
  if (everything && !status_.empty()) AppendStatusLine();

  AppendCursorPosition(screen_.CursorRow(), screen_.CursorColumn());
  update_ += kWrapOn;
  if (screen_.CursorVisible()) update_ += kShowCursor;
  if (screen_.TakeBell()) update_ += kBell;
  write_(update_);
}

void TerminalView::AppendCell(ScreenCell cell) {
  unsigned char glyph = cell.glyph;
  if (utf8_) {
    update_ += Cp437GlyphUtf8(glyph);
  } else if (glyph == 0x00) {
    update_ += ' ';
  } else if (glyph < 0x20 || glyph == 0x7F) {
    update_ += '.';  // the picture glyphs have no byte of their own here
  } else {
    update_ += static_cast<char>(glyph);
  }
}

// Always a complete state: reset, then foreground, background and blink, so
// nothing is left over from the terminal's own attributes. Bright colours
// are named outright (90-97, 100-107) because many terminals draw SGR 1 as a
// bold font in the dark colour.
void TerminalView::AppendSgr(unsigned char attribute) {
  int foreground = kAnsiColourOrder[attribute & 0x07];
  int background = kAnsiColourOrder[(attribute >> 4) & 0x07];
  bool bright_foreground = (attribute & 0x08) != 0;
  bool top_bit = (attribute & 0x80) != 0;
  bool ice = screen_.IceColours();
  update_ += "\033[0;";
  AppendNumber((bright_foreground ? 90 : 30) + foreground);
  update_ += ';';
  AppendNumber((top_bit && ice ? 100 : 40) + background);
  if (top_bit && !ice) update_ += ";5";
  update_ += 'm';
}

void TerminalView::AppendCursorPosition(int row, int column) {
  update_ += "\033[";
  AppendNumber(row + 1);
  update_ += ';';
  AppendNumber(column + 1);
  update_ += 'H';
}

void TerminalView::AppendNumber(int value) {
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && length < static_cast<int>(sizeof digits));
  while (length > 0) update_ += digits[--length];
}

}  // namespace doorkit
