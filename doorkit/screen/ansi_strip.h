// Removing terminal escape sequences from text, for callers without ANSI
// graphics: every sequence goes as a whole, a broken one cannot swallow the
// text after it, and no ESC byte ever comes out.
#ifndef DOORKIT_ANSI_STRIP_H_
#define DOORKIT_ANSI_STRIP_H_

#include <string>
#include <string_view>

namespace doorkit {

// Returns text without its escape sequences: control sequences (ESC [ ...),
// other escapes (ESC 7, ESC # 8, ...), strings (ESC P, ESC ], ESC _, ESC ^,
// ESC X up to ESC \ or BEL) and "ANSI music" together with its closing 0x0E.
// Cursor moves are dropped, not turned into blanks. SO and SI (0x0E, 0x0F)
// are dropped too, as they switch character sets on VT-style terminals;
// every other byte outside a sequence, CP437 glyphs and 0x9B included, is
// kept as it is.
std::string StripAnsi(std::string_view text);

}  // namespace doorkit

#endif  // DOORKIT_ANSI_STRIP_H_
