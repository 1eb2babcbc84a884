// Code page 437, the IBM PC character set that board screens and names are
// written in: the glyph each byte shows, the way back from Unicode, and the
// upper-casing the board applies to command lines and names.
#ifndef DOORKIT_CP437_H_
#define DOORKIT_CP437_H_

#include <string>
#include <string_view>

#include "base/letter_case.h"

namespace doorkit {

// The Unicode code point of the glyph an IBM PC screen shows for byte b.
// The control range 0x01-0x1F and 0x7F map to their picture glyphs (a smiley
// for 0x01, a house for 0x7F), so a screen renderer can draw them; 0x00 maps
// to U+0000, which a renderer draws as a blank cell.
char32_t Cp437ToUnicode(unsigned char b);

// The UTF-8 encoding of Cp437ToUnicode(b); a blank for 0x00.
std::string_view Cp437GlyphUtf8(unsigned char b);

// The byte whose glyph is code point cp, or -1 when code page 437 has none.
// Printable ASCII maps to itself; the picture glyphs of the control range
// map back to their control bytes.
int Cp437FromUnicode(char32_t cp);

// The board's upper-casing, defined with the library's in base/.
using base::UpperCaseCp437;

}  // namespace doorkit

#endif  // DOORKIT_CP437_H_
