// UTF-8 as a sysop's terminal and editor write it, read for the board's
// CP437 files: whether a text is UTF-8 beyond ASCII (an exclusion list saved
// by a Linux editor), and text typed for `wrnboard set` turned into CP437.
#ifndef TOOLS_UTF8_TEXT_H_
#define TOOLS_UTF8_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardtools {

// The UTF-8 byte-order mark some editors put at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The code points of a text that is well-formed UTF-8; nullopt for any
// other text (a CP437 file with bytes above 127 is seldom well-formed).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

// Whether the text is well-formed UTF-8 and holds at least one character
// beyond ASCII, so it was saved as UTF-8 rather than CP437.
bool IsUtf8BeyondAscii(std::string_view text);

// "U+00E9" for a code point.
std::string CodePointName(char32_t code_point);

// The UTF-8 bytes of one code point (a valid one).
std::string EncodeUtf8(char32_t code_point);

struct Cp437Text {
  std::string bytes;                 // the CP437 text, when every character has a glyph
  std::optional<char32_t> no_glyph;  // the first character CP437 has no glyph for
  bool malformed = false;            // the text is no well-formed UTF-8
};

// UTF-8 text in CP437: each character to the byte whose glyph it is.
Cp437Text Utf8ToCp437(std::string_view utf8);

}  // namespace boardtools

#endif  // TOOLS_UTF8_TEXT_H_
