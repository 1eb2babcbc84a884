// UTF-8 as a sysop's terminal and editor write it, read for the board's
// CP437 files: whether a text is UTF-8 beyond ASCII (an exclusion list saved
// by a Linux editor), and text typed for `wrnboard set` turned into CP437.
#ifndef TOOLS_UTF8_TEXT_H_
#define TOOLS_UTF8_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/utf8.h"

namespace boardtools {

// The UTF-8 byte-order mark some editors put at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether the text is well-formed UTF-8 and holds at least one character
// beyond ASCII, so it was saved as UTF-8 rather than CP437.
bool IsUtf8BeyondAscii(std::string_view text);

// "U+00E9" for a code point.
std::string CodePointName(char32_t code_point);

// The kit's UTF-8 coder, which these build on.
using doorkit::DecodeUtf8;
using doorkit::EncodeUtf8;

struct Cp437Text {
  std::string bytes;                 // the CP437 text, when every character has a glyph
  std::optional<char32_t> no_glyph;  // the first character CP437 has no glyph for
  bool malformed = false;            // the text is no well-formed UTF-8
};

// UTF-8 text in CP437: each character to the byte whose glyph it is.
Cp437Text Utf8ToCp437(std::string_view utf8);

}  // namespace boardtools

#endif  // TOOLS_UTF8_TEXT_H_
