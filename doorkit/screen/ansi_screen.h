// An emulated DOS text screen that board screens are drawn into: a grid of
// code page 437 cells with PC attribute bytes, driven by the byte stream a
// board sends (CP437 text with ANSI-BBS escape sequences), following the
// rules of the terminals callers use: immediate wrap at the last column, CUF
// that never wraps, ESC[2J that also homes the cursor, control bytes shown as
// their picture glyphs. The sysop's local view paints this grid; tests and
// tools use it to measure screen files.
#ifndef DOORKIT_ANSI_SCREEN_H_
#define DOORKIT_ANSI_SCREEN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "doorkit/screen/ansi_facts.h"

namespace doorkit {

// One character cell: the CP437 byte shown there and its PC attribute
// (bits 0-2 foreground, bit 3 intensity, bits 4-6 background, bit 7 blink,
// or bright background when iCE colours are on).
struct ScreenCell {
  unsigned char glyph = ' ';
  unsigned char attribute = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

class AnsiScreen {
 public:
  // What a line feed on the bottom row does: scroll the grid up like a real
  // screen, or add a row, so that a whole screen file can be drawn and
  // measured.
  enum class AtBottom { kScroll, kGrow };

  // Rows and columns are counted from 0 in this interface. Sizes below 1 are
  // taken as 1.
  explicit AnsiScreen(int columns = 80, int rows = 25, AtBottom at_bottom = AtBottom::kScroll);

  // Draws bytes. A sequence may be split across calls: the parser's state is
  // kept between them.
  void Feed(std::string_view bytes);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // A blank cell for positions outside the grid.
  ScreenCell CellAt(int row, int column) const;

  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  bool CursorVisible() const { return cursor_visible_; }
  bool AutoWrap() const { return auto_wrap_; }

  // iCE colours: the attribute's top bit means a bright background instead
  // of blink. The stream switches it with ESC[?33h / ESC[?33l; the kit sets
  // it when a screen file's metadata asks for it. A change marks every row
  // dirty, since every cell with the top bit set now looks different.
  bool IceColours() const { return ice_colours_; }
  void SetIceColours(bool on);

  // The attribute the next drawn character gets (reverse video and
  // concealment already applied).
  unsigned char Attribute() const { return attribute_; }

  // True once for every stretch of input that rang the bell.
  bool TakeBell();

  // Rows whose cells changed since the last ClearDirty(). Scrolling marks
  // every row.
  bool RowDirty(int row) const;
  void ClearDirty();

  // 1 + the lowest row a character was drawn on since the grid was last
  // cleared (ESC[2J, form feed, reset); 0 when nothing was drawn. The count
  // follows the drawing when the grid scrolls.
  int RowsUsed() const { return lowest_drawn_row_ + 1; }

 private:
  enum class State : std::uint8_t {
    kInText,
    kAfterEsc,
    kInEscapeIntermediates,  // ESC, then bytes 0x20-0x2F
    kInCsi,                  // ESC [, collecting parameters
    kInCsiIntermediates,     // ESC [ ..., then bytes 0x20-0x2F
    kInString,               // a DCS, OSC, APC, PM or SOS string, dropped
    kEscInString,            // ESC inside such a string: ST or a new escape
    kInMusic,                // a possible music string after its introducer
  };

  // The caller-visible colour state that SGR changes; the attribute byte is
  // derived from it.
  struct Pen {
    int foreground = 7;  // PC colour index 0-7
    int background = 0;
    bool bright = false;
    bool blink = false;
    bool reverse = false;
    bool conceal = false;
  };

  static constexpr int kMaxParameters = 16;

  void Consume(unsigned char byte);
  void Ground(unsigned char byte);
  void Escape(unsigned char byte);
  void Csi(unsigned char byte);
  void CsiIntermediate(unsigned char byte);
  void String(unsigned char byte);
  void Music(unsigned char byte);

  void StartCsi();
  void DispatchCsi(unsigned char final_byte);
  void DispatchPrivateMode(unsigned char final_byte);
  void SetMode(int mode, bool on);
  void SelectGraphicRendition();
  int Parameter(int index, int if_missing) const;
  // A count parameter: missing or 0 means 1.
  int Count(int index) const;

  void Print(unsigned char glyph);
  void LineFeed();
  void ReverseLineFeed();
  void Backspace();
  void Tab();
  void MoveCursorTo(int row, int column);
  void ScrollUp(int top, int count);
  void ScrollDown(int top, int count);
  void InsertLines(int count);
  void DeleteLines(int count);
  void InsertCharacters(int count);
  void DeleteCharacters(int count);
  void EraseInDisplay(int how);
  void EraseInLine(int how);
  void EraseCells(int row, int from_column, int to_column);  // to is exclusive
  void ClearAll();
  void Reset();
  void AddRow();
  void MarkRow(int row) { dirty_[static_cast<std::size_t>(row)] = 1; }
  void MarkAllRows();
  void UpdateAttribute();
  ScreenCell BlankCell() const;
  ScreenCell& Cell(int row, int column) { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }

  int columns_;
  int rows_;
  AtBottom at_bottom_;
  std::vector<ScreenCell> cells_;  // row after row
  std::vector<char> dirty_;        // one flag per row

  int cursor_row_ = 0;
  int cursor_column_ = 0;
  int saved_row_ = 0;
  int saved_column_ = 0;
  Pen pen_;
  Pen saved_pen_;
  unsigned char attribute_ = 0x07;
  bool auto_wrap_ = true;
  bool cursor_visible_ = true;
  bool ice_colours_ = false;
  bool bell_ = false;
  int lowest_drawn_row_ = -1;

  // Parser state, kept between Feed calls.
  State state_ = State::kInText;
  std::array<int, kMaxParameters> parameters_{};
  int parameter_count_ = 0;  // 0 when the sequence had no parameter bytes
  bool parameter_bytes_seen_ = false;
  unsigned char private_marker_ = 0;  // '<', '=', '>' or '?' when first
  bool csi_unusable_ = false;         // ':' or a misplaced private marker
  bool string_ends_at_bell_ = false;
  unsigned char music_introducer_ = 0;
  int music_length_ = 0;
  std::array<unsigned char, kMaxMusicBytes> music_{};
};

}  // namespace doorkit

#endif  // DOORKIT_ANSI_SCREEN_H_
