// The emulated DOS screen: a byte-level state machine over the stream, and
// the cell operations that the ANSI-BBS sequences map to.
#include "doorkit/screen/ansi_screen.h"

#include <algorithm>
#include <string_view>

#include "doorkit/screen/ansi_facts.h"

namespace doorkit {
namespace {

// Turns a byte stream into a grid of glyph and attribute cells. Feed hands bytes to a parser whose
// state is kept in members, so a sequence may be split between two calls; its final byte picks a
// cursor move, an erase, a scroll or a colour change. Colours go into the pen first, and
// UpdateAttribute must follow a pen change before new cells show it. Cell operations mark the rows
// they touch as dirty, for a caller to repaint and then clear. The cursor is kept inside the grid,
// which the cell operations rely on.
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kCarriageReturn = 0x0D;

// Large enough for any real count or position, small enough that adding two
// of them to a coordinate cannot overflow.
constexpr int kMaxParameterValue = 65535;

constexpr int kTabWidth = 8;

}  // namespace

// A size of zero or less becomes one, so the cursor has a cell to stand on. Rows start dirty, so
// the first repaint takes in the whole screen.
AnsiScreen::AnsiScreen(int columns, int rows, AtBottom at_bottom)
    : columns_(std::max(1, columns)),
      rows_(std::max(1, rows)),
      at_bottom_(at_bottom),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)),
      dirty_(static_cast<std::size_t>(rows_), 1) {}

void AnsiScreen::Feed(std::string_view bytes) {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // Ground would print these bytes too; testing here only saves the trip through Consume.
    if (state_ == State::kInText && byte >= 0x20) {
      Print(byte);  // the bulk of any screen
    } else {
      Consume(byte);
    }
  }
}

ScreenCell AnsiScreen::CellAt(int row, int column) const {
  // A position off the grid gives a default cell instead of reading past the vector.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return ScreenCell{};
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

void AnsiScreen::SetIceColours(bool on) {
  if (ice_colours_ == on) return;
  ice_colours_ = on;
  // The cells keep their attribute bytes; only the way they are to be shown changes, so the whole
  // screen needs a repaint.
  MarkAllRows();
}

// Reading the bell clears it, and several bells between two calls count as one.
bool AnsiScreen::TakeBell() {
  bool rung = bell_;
  bell_ = false;
  return rung;
}

bool AnsiScreen::RowDirty(int row) const {
  return row >= 0 && row < rows_ && dirty_[static_cast<std::size_t>(row)] != 0;
}

void AnsiScreen::ClearDirty() { std::fill(dirty_.begin(), dirty_.end(), 0); }

// ---- parser ---------------------------------------------------------------

void AnsiScreen::Consume(unsigned char byte) {
  switch (state_) {
    case State::kInText: Ground(byte); return;
    case State::kAfterEsc: Escape(byte); return;
    case State::kInEscapeIntermediates:
      // A character set choice such as ESC ( B ends here: '(' is the intermediate, 'B' the final
      // byte, and nothing is drawn.
      if (IsIntermediate(byte)) return;
      state_ = State::kInText;
      if (!IsEscapeFinal(byte)) Ground(byte);  // a broken escape ends here
      return;
    case State::kInCsi: Csi(byte); return;
    case State::kInCsiIntermediates: CsiIntermediate(byte); return;
    case State::kInString: String(byte); return;
    case State::kEscInString:
      if (byte == '\\') {
        state_ = State::kInText;
      } else {  // a new escape sequence cuts the unterminated string short
        // The ESC that led here has been used up, so this byte is read as the one right after it.
        state_ = State::kAfterEsc;
        Escape(byte);
      }
      return;
    case State::kInMusic: Music(byte); return;
  }
}

void AnsiScreen::Ground(unsigned char byte) {
  if (byte >= 0x20) {  // 0x7F and 0x80-0xFF are glyphs too
    Print(byte);
    return;
  }
  switch (byte) {
    // A zero byte takes up a cell and moves the cursor, just as a space does.
    case 0x00: Print(' '); return;
    case kBell: bell_ = true; return;
    case kBackspace: Backspace(); return;
    case kTab: Tab(); return;
    case kLineFeed: LineFeed(); return;
    case kFormFeed: EraseInDisplay(2); return;
    case kCarriageReturn: cursor_column_ = 0; return;
    case kEsc: state_ = State::kAfterEsc; return;
    default: Print(byte); return;  // shown as its picture glyph
  }
}

void AnsiScreen::Escape(unsigned char byte) {
  if (byte == '[') {
    StartCsi();
    state_ = State::kInCsi;
    return;
  }
  // These open strings meant for a terminal's own use (device control, titles and the like). Their
  // contents are swallowed up to ESC \, and only the ']' kind may also end at a bell.
  if (byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X') {
    string_ends_at_bell_ = byte == ']';
    state_ = State::kInString;
    return;
  }
  if (IsIntermediate(byte)) {
    state_ = State::kInEscapeIntermediates;
    return;
  }
  state_ = State::kInText;
  if (!IsEscapeFinal(byte)) {  // not an escape after all
    Ground(byte);
    return;
  }
  switch (byte) {
    case '7':
      // ESC[s and ESC[u share this saved position but leave the saved pen alone.
      saved_row_ = cursor_row_;
      saved_column_ = cursor_column_;
      saved_pen_ = pen_;
      break;
    case '8':
      pen_ = saved_pen_;
      UpdateAttribute();
      MoveCursorTo(saved_row_, saved_column_);
      break;
    case 'c': Reset(); break;
    case 'D': LineFeed(); break;
    case 'E':
      cursor_column_ = 0;
      LineFeed();
      break;
    case 'M': ReverseLineFeed(); break;
    default: break;
  }
}

void AnsiScreen::StartCsi() {
  // -1 marks a parameter that was left out, which Parameter tells apart from a written 0.
  parameters_.fill(-1);
  parameter_count_ = 0;
  parameter_bytes_seen_ = false;
  private_marker_ = 0;
  csi_unusable_ = false;
}

void AnsiScreen::Csi(unsigned char byte) {
  if (byte >= '0' && byte <= '9') {
    if (parameter_count_ == 0) parameter_count_ = 1;
    // Once the count is past the last slot, digits are read but stored nowhere.
    if (parameter_count_ <= kMaxParameters) {
      int& value = parameters_[static_cast<std::size_t>(parameter_count_ - 1)];
      // "12" goes from -1 to 1 to 12. The limit is applied at each digit, so a long run of digits
      // cannot overflow.
      value = std::min(std::max(value, 0) * 10 + (byte - '0'), kMaxParameterValue);
    }
    parameter_bytes_seen_ = true;
    return;
  }
  if (byte == ';') {
    // A leading ';' stands for an empty first parameter: ESC[;5H has two, the first missing, and
    // moves to row 0, column 4.
    if (parameter_count_ == 0) parameter_count_ = 1;
    // Parameters past the last slot are dropped, not folded into it.
    parameter_count_ = std::min(parameter_count_ + 1, kMaxParameters + 1);
    parameter_bytes_seen_ = true;
    return;
  }
  if (byte >= 0x3A && byte <= 0x3F) {  // ':' and the private markers
    // A private marker counts only as the first byte after the '['. Anywhere else it spoils the
    // sequence, which is still read to its final byte but not carried out.
    if (byte >= '<' && !parameter_bytes_seen_ && private_marker_ == 0) {
      private_marker_ = byte;
    } else {
      csi_unusable_ = true;
    }
    parameter_bytes_seen_ = true;
    return;
  }
  if (IsIntermediate(byte)) {
    state_ = State::kInCsiIntermediates;
    return;
  }
  // Set before the dispatch, because DispatchCsi may move on to kInMusic and that must not be
  // overwritten.
  state_ = State::kInText;
  if (IsControlFinal(byte)) {
    // Takes back the extra one that stood for dropped parameters, so loops over the count stay
    // within the slots.
    parameter_count_ = std::min(parameter_count_, kMaxParameters);
    if (!csi_unusable_) DispatchCsi(byte);
    return;
  }
  Ground(byte);  // malformed: drop what was collected, keep the byte
}

void AnsiScreen::CsiIntermediate(unsigned char byte) {
  if (IsIntermediate(byte)) return;
  state_ = State::kInText;
  // No sequence with intermediates matters to a DOS screen (font selection
  // and the like), so a complete one is dropped.
  if (IsControlFinal(byte)) return;
  Ground(byte);  // a parameter byte after an intermediate, or a control byte
}

void AnsiScreen::String(unsigned char byte) {
  if (byte == kBell && string_ends_at_bell_) {
    state_ = State::kInText;
  } else if (byte == kEsc) {
    state_ = State::kEscInString;
  }
}

void AnsiScreen::Music(unsigned char byte) {
  if (byte == kMusicEnd) {
    state_ = State::kInText;
    return;
  }
  // The bytes are kept, not just skipped, so they can still be printed if this turns out to be
  // text.
  if (IsMusicByte(byte) && music_length_ < static_cast<int>(kMaxMusicBytes)) {
    music_[static_cast<std::size_t>(music_length_++)] = byte;
    return;
  }
  // Not music after all: ESC[M was a plain Delete Line, and what followed it
  // is text.
  state_ = State::kInText;
  // With ESC[M and then "Enter", the first four letters pass as music and 'r' does not: the line
  // is deleted first, then "Ente" is printed on it, then 'r'. The last byte goes through Ground
  // since it may be an ESC or another control.
  if (music_introducer_ == 'M') DeleteLines(1);
  for (int i = 0; i < music_length_; ++i) Print(music_[static_cast<std::size_t>(i)]);
  Ground(byte);
}

int AnsiScreen::Parameter(int index, int if_missing) const {
  if (index >= parameter_count_) return if_missing;
  int value = parameters_[static_cast<std::size_t>(index)];
  return value < 0 ? if_missing : value;
}

// A count of 0 means 1, so ESC[0A moves up one row just as ESC[A does.
int AnsiScreen::Count(int index) const { return std::max(1, Parameter(index, 1)); }

void AnsiScreen::DispatchCsi(unsigned char final_byte) {
  // With a marker only 'h' and 'l' have an effect, so ESC[?2J does not clear the screen.
  if (private_marker_ != 0) {
    DispatchPrivateMode(final_byte);
    return;
  }
  switch (final_byte) {
    case 'A': MoveCursorTo(cursor_row_ - Count(0), cursor_column_); break;
    case 'B': MoveCursorTo(cursor_row_ + Count(0), cursor_column_); break;
    case 'C': MoveCursorTo(cursor_row_, cursor_column_ + Count(0)); break;
    case 'D': MoveCursorTo(cursor_row_, cursor_column_ - Count(0)); break;
    case 'E': MoveCursorTo(cursor_row_ + Count(0), 0); break;
    case 'F': MoveCursorTo(cursor_row_ - Count(0), 0); break;
    case 'G': MoveCursorTo(cursor_row_, Count(0) - 1); break;
    // Positions count from 1 in the stream and from 0 in the grid: ESC[10;20H goes to row 9,
    // column 19, and ESC[H to the top left.
    case 'H':
    case 'f': MoveCursorTo(Count(0) - 1, Count(1) - 1); break;
    case 'J': EraseInDisplay(Parameter(0, 0)); break;
    case 'K': EraseInLine(Parameter(0, 0)); break;
    case 'L': InsertLines(Count(0)); break;
    case 'M':
      // Bare ESC[M may introduce music; with a parameter it is Delete Line.
      if (parameter_bytes_seen_) {
        DeleteLines(Count(0));
        break;
      }
      [[fallthrough]];
    case 'N':
    case '|':
      music_introducer_ = final_byte;
      music_length_ = 0;
      state_ = State::kInMusic;
      break;
    case 'P': DeleteCharacters(Count(0)); break;
    // Blanks cells in place: nothing shifts and the cursor stays.
    case 'X': EraseCells(cursor_row_, cursor_column_, std::min(columns_, cursor_column_ + Count(0))); break;
    case '@': InsertCharacters(Count(0)); break;
    case 'S': ScrollUp(0, Count(0)); break;
    case 'T': ScrollDown(0, Count(0)); break;
    case 'm': SelectGraphicRendition(); break;
    case 's':
      saved_row_ = cursor_row_;
      saved_column_ = cursor_column_;
      break;
    case 'u': MoveCursorTo(saved_row_, saved_column_); break;
    case 'h':
    case 'l':
      // Old screens write the line-wrap mode without a prefix: ESC[7h.
      for (int i = 0; i < parameter_count_; ++i) {
        if (Parameter(i, 0) == 7) auto_wrap_ = final_byte == 'h';
      }
      break;
    default: break;  // status reports and the like ask, they do not draw
  }
}

void AnsiScreen::DispatchPrivateMode(unsigned char final_byte) {
  if (final_byte != 'h' && final_byte != 'l') return;
  bool on = final_byte == 'h';
  // One sequence may switch several modes, as ESC[?7;25h does.
  for (int i = 0; i < parameter_count_; ++i) {
    int mode = Parameter(i, 0);
    if (private_marker_ == '?') {
      SetMode(mode, on);
    } else if (private_marker_ == '=' && mode == 7) {
      auto_wrap_ = on;  // the other ESC[=nh values are DOS video modes
    }
  }
}

void AnsiScreen::SetMode(int mode, bool on) {
  switch (mode) {
    case 7: auto_wrap_ = on; break;
    case 25: cursor_visible_ = on; break;
    case 33: SetIceColours(on); break;
    default: break;
  }
}

void AnsiScreen::SelectGraphicRendition() {
  int count = std::max(1, parameter_count_);  // ESC[m is ESC[0m
  for (int i = 0; i < count; ++i) {
    int p = Parameter(i, 0);
    if (p >= 30 && p <= 37) {
      // ESC[31m gives index 1, which the table turns into 4, the PC's red.
      pen_.foreground = kAnsiColourOrder[p - 30];
    } else if (p >= 40 && p <= 47) {
      pen_.background = kAnsiColourOrder[p - 40];
    } else {
      switch (p) {
        case 0: pen_ = Pen{}; break;
        case 1: pen_.bright = true; break;
        case 2:
        case 22: pen_.bright = false; break;
        case 5:
        case 6: pen_.blink = true; break;
        case 25: pen_.blink = false; break;
        case 7: pen_.reverse = true; break;
        case 27: pen_.reverse = false; break;
        case 8: pen_.conceal = true; break;
        case 28: pen_.conceal = false; break;
        case 39: pen_.foreground = 7; break;
        case 49: pen_.background = 0; break;
        case 38:
        case 48:
          // Extended colours have no place in 16 colours; skip their
          // arguments so that a 5 among them is not taken for blink.
          if (Parameter(i + 1, -1) == 5) {
            // In ESC[38;5;196;1m this takes i from 0 to 2, the loop steps on to 3, and the 1 there
            // still sets bright.
            i += 2;
          } else if (Parameter(i + 1, -1) == 2) {
            i += 4;
          }
          break;
        default: break;  // underline and the rest: a PC screen has no such thing
      }
    }
  }
  UpdateAttribute();
}

// Packs the pen into a PC attribute byte. Foreground 4 on background 1, bright and without blink,
// gives 4 | 0x08 | 0x10 = 0x1C; with reverse on, the colours swap but bright stays with the
// foreground, giving 0x49. Conceal also drops bright, or the text would show as a lighter shade of
// its background.
void AnsiScreen::UpdateAttribute() {
  int foreground = pen_.reverse ? pen_.background : pen_.foreground;
  int background = pen_.reverse ? pen_.foreground : pen_.background;
  bool bright = pen_.bright;
  if (pen_.conceal) {
    foreground = background;
    bright = false;
  }
  attribute_ = static_cast<unsigned char>(foreground | (bright ? 0x08 : 0) | background << 4 | (pen_.blink ? 0x80 : 0));
}

// ---- cell operations ------------------------------------------------------

ScreenCell AnsiScreen::BlankCell() const { return ScreenCell{' ', attribute_}; }

void AnsiScreen::MarkAllRows() { std::fill(dirty_.begin(), dirty_.end(), 1); }

void AnsiScreen::Print(unsigned char glyph) {
  Cell(cursor_row_, cursor_column_) = ScreenCell{glyph, attribute_};
  MarkRow(cursor_row_);
  // Tracks the lowest row that may hold printed text, -1 after a clear. Printed spaces count;
  // blanks left by an erase do not.
  lowest_drawn_row_ = std::max(lowest_drawn_row_, cursor_row_);
  // With wrapping off, the cursor stays in the last column and the next glyph overwrites this one.
  if (cursor_column_ + 1 < columns_) {
    ++cursor_column_;
  } else if (auto_wrap_) {
    // DOS screens wrap as soon as the last column is written, not when the
    // next character arrives.
    cursor_column_ = 0;
    // Filling the last cell of the bottom row therefore scrolls or grows the screen at once.
    LineFeed();
  }
}

void AnsiScreen::LineFeed() {
  if (cursor_row_ + 1 < rows_) {
    ++cursor_row_;
  } else if (at_bottom_ == AtBottom::kGrow) {
    // The row has to exist before the cursor steps onto it.
    AddRow();
    ++cursor_row_;
  } else {
    ScrollUp(0, 1);
  }
}

void AnsiScreen::ReverseLineFeed() {
  if (cursor_row_ > 0) {
    --cursor_row_;
  } else {
    ScrollDown(0, 1);
  }
}

void AnsiScreen::Backspace() {
  // Only moves: the glyph is not erased, and column 0 does not lead back to the row above.
  if (cursor_column_ > 0) --cursor_column_;
}

void AnsiScreen::Tab() {
  // Columns 0 to 7 go to 8, and 8 goes to 16. Near the right edge the cursor stops in the last
  // column; no cells are written.
  int next_stop = (cursor_column_ / kTabWidth + 1) * kTabWidth;
  cursor_column_ = std::min(next_stop, columns_ - 1);
}

void AnsiScreen::MoveCursorTo(int row, int column) {
  // Counts from the stream come here unchecked, up to 65535, so this clamp is what keeps later
  // cell writes inside the grid.
  cursor_row_ = std::clamp(row, 0, rows_ - 1);
  cursor_column_ = std::clamp(column, 0, columns_ - 1);
}

void AnsiScreen::AddRow() {
  // The cells, the dirty flags and rows_ must grow together, since rows index both vectors.
  cells_.insert(cells_.end(), static_cast<std::size_t>(columns_), BlankCell());
  dirty_.push_back(1);
  ++rows_;
}

void AnsiScreen::ScrollUp(int top, int count) {
  if (top < 0 || top >= rows_) return;
  count = std::min(count, rows_ - top);
  auto row_start = [this](int row) { return cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_; };
  // With 25 rows, top 5 and count 3, rows 8 to 24 move to 5 to 21 and rows 22 to 24 become blank.
  // A count reaching the bottom copies nothing and blanks all from top down.
  std::copy(row_start(top + count), cells_.end(), row_start(top));
  std::fill(row_start(rows_ - count), cells_.end(), BlankCell());
  std::fill(dirty_.begin() + top, dirty_.end(), 1);
  // The mark moves up with the text, but no higher than the row above top, because rows above top
  // did not move.
  if (lowest_drawn_row_ >= top) lowest_drawn_row_ = std::max(top - 1, lowest_drawn_row_ - count);
}

void AnsiScreen::ScrollDown(int top, int count) {
  if (top < 0 || top >= rows_) return;
  count = std::min(count, rows_ - top);
  auto row_start = [this](int row) { return cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_; };
  // Source and target overlap with the target lower down, so the copy runs from the end; a forward
  // copy would overwrite rows before they were read.
  std::copy_backward(row_start(top), row_start(rows_ - count), cells_.end());
  std::fill(row_start(top), row_start(top + count), BlankCell());
  std::fill(dirty_.begin() + top, dirty_.end(), 1);
  if (lowest_drawn_row_ >= top) lowest_drawn_row_ = std::min(rows_ - 1, lowest_drawn_row_ + count);
}

void AnsiScreen::InsertLines(int count) {
  ScrollDown(cursor_row_, count);
  cursor_column_ = 0;
}

void AnsiScreen::DeleteLines(int count) {
  ScrollUp(cursor_row_, count);
  cursor_column_ = 0;
}

void AnsiScreen::InsertCharacters(int count) {
  count = std::min(count, columns_ - cursor_column_);
  // Runs from the right so that a cell is read before it is overwritten. With 80 columns, the
  // cursor at 10 and count 3, columns 13 to 79 take 10 to 76, and 10 to 12 are blanked.
  for (int column = columns_ - 1; column >= cursor_column_ + count; --column) {
    Cell(cursor_row_, column) = Cell(cursor_row_, column - count);
  }
  EraseCells(cursor_row_, cursor_column_, cursor_column_ + count);
}

void AnsiScreen::DeleteCharacters(int count) {
  count = std::min(count, columns_ - cursor_column_);
  for (int column = cursor_column_; column + count < columns_; ++column) {
    Cell(cursor_row_, column) = Cell(cursor_row_, column + count);
  }
  EraseCells(cursor_row_, columns_ - count, columns_);
}

void AnsiScreen::EraseCells(int row, int from_column, int to_column) {
  // Blanks take the current attribute, so erasing with a blue background set paints the cells
  // blue.
  ScreenCell blank = BlankCell();
  for (int column = from_column; column < to_column; ++column) Cell(row, column) = blank;
  MarkRow(row);
}

void AnsiScreen::EraseInDisplay(int how) {
  switch (how) {
    case 0:
      EraseCells(cursor_row_, cursor_column_, columns_);
      for (int row = cursor_row_ + 1; row < rows_; ++row) EraseCells(row, 0, columns_);
      if (cursor_row_ <= lowest_drawn_row_) {
        // From column 0 the cursor's row is blank too, so the mark goes to the row above;
        // otherwise text may remain left of the cursor.
        lowest_drawn_row_ = cursor_column_ == 0 ? cursor_row_ - 1 : cursor_row_;
      }
      break;
    case 1:
      for (int row = 0; row < cursor_row_; ++row) EraseCells(row, 0, columns_);
      // The cell under the cursor is erased as well, hence the + 1.
      EraseCells(cursor_row_, 0, cursor_column_ + 1);
      break;
    case 2:
      ClearAll();
      MoveCursorTo(0, 0);  // as DOS does; other terminals keep the cursor
      break;
    default: break;
  }
}

void AnsiScreen::EraseInLine(int how) {
  switch (how) {
    case 0: EraseCells(cursor_row_, cursor_column_, columns_); break;
    case 1: EraseCells(cursor_row_, 0, cursor_column_ + 1); break;
    case 2: EraseCells(cursor_row_, 0, columns_); break;
    default: break;
  }
}

void AnsiScreen::ClearAll() {
  std::fill(cells_.begin(), cells_.end(), BlankCell());
  MarkAllRows();
  lowest_drawn_row_ = -1;
}

void AnsiScreen::Reset() {
  pen_ = Pen{};
  saved_pen_ = Pen{};
  // Must come before ClearAll, which fills the screen with the current attribute. Rows added by
  // growing are blanked but stay.
  UpdateAttribute();
  auto_wrap_ = true;
  cursor_visible_ = true;
  SetIceColours(false);
  ClearAll();
  MoveCursorTo(0, 0);
  saved_row_ = 0;
  saved_column_ = 0;
}

}  // namespace doorkit
