// The sysop's local view: what the caller's DOS-style terminal shows, repainted
// on the Linux terminal the door runs on. The board stream is drawn into an
// emulated 80 x 25 DOS screen, and the rows that changed are written out with
// explicit cursor positions, explicit colours and UTF-8 glyphs (or plain bytes
// for a terminal that is not UTF-8). No byte of the stream reaches the
// terminal as it is, so control bytes in art, DOS wrapping rules and "bold
// means bright" never depend on the Linux terminal's own behaviour.
#ifndef DOORKIT_TERMINAL_VIEW_H_
#define DOORKIT_TERMINAL_VIEW_H_

#include <functional>
#include <string>
#include <string_view>

#include "doorkit/screen/ansi_screen.h"

namespace doorkit {

class TerminalView {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // write_to_terminal gets one call per update, holding all of it. utf8 says
  // whether the terminal takes UTF-8; if not, CP437 bytes 0x80-0xFF are sent
  // as they are and the control-range glyphs as '.'.
  TerminalView(std::function<void(std::string_view)> write_to_terminal, bool utf8);

  // Draws CP437 bytes with ANSI-BBS sequences into the screen, then repaints
  // the rows that changed, places and shows or hides the cursor, and passes a
  // bell on. The first call repaints the whole terminal.
  void Show(std::string_view cp437_stream);

  // Whether the blink bit means a bright background; takes effect with the
  // next Show.
  void SetIceColours(bool on);

  // Clears the terminal and repaints every row, e.g. after something else
  // wrote over it.
  void Redraw();

  // The sysop's status line on the terminal's row below the screen (CP437
  // text, at most kColumns shown, in black on grey); "" leaves the row
  // alone. It is painted when it changes and with every full repaint; the
  // screen's stream never reaches it.
  void SetStatusLine(std::string_view cp437_text);
  static constexpr int kStatusRow = kRows;  // 0-based: the 26th row

  // For program exit: default colours, the cursor shown on the line below the
  // last row used, line wrapping back on.
  void Leave();

  const AnsiScreen& screen() const { return screen_; }

 private:
  void Paint(bool everything);
  void AppendStatusLine();
  void AppendCell(ScreenCell cell);
  void AppendSgr(unsigned char attribute);
  void AppendCursorPosition(int row, int column);
  void AppendNumber(int value);

  std::function<void(std::string_view)> write_;
  bool utf8_;
  AnsiScreen screen_;
  bool painted_ = false;
  std::string status_;  // padded to kColumns, or "" for none
  std::string update_;  // reused, so painting allocates only while it grows
};

}  // namespace doorkit

#endif  // DOORKIT_TERMINAL_VIEW_H_
