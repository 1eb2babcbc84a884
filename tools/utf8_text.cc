// UTF-8 told from CP437 and converted to it for wrnboard, on the kit's
// UTF-8 coder.
#include "tools/utf8_text.h"

#include <cstdio>

#include "doorkit/cp437.h"
#include "doorkit/utf8.h"

namespace boardtools {

bool IsUtf8BeyondAscii(std::string_view text) {
  const std::optional<std::vector<char32_t>> points = DecodeUtf8(text);
  if (!points) return false;
  for (char32_t point : *points) {
    if (point >= 0x80) return true;
  }
  return false;
}

std::string CodePointName(char32_t code_point) {
  char name[16];
  // At least four hex digits, more when needed: U+00E9, U+1F426. Even eight digits fit the 16
  // bytes with "U+" and the final null.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

Cp437Text Utf8ToCp437(std::string_view utf8) {
  Cp437Text out;
  const std::optional<std::vector<char32_t>> points = DecodeUtf8(utf8);
  if (!points) {
    out.malformed = true;
    return out;
  }
  for (char32_t point : *points) {
    // ASCII, control characters included, keeps its value without a table lookup.
    const int byte = point < 0x80 ? static_cast<int>(point) : doorkit::Cp437FromUnicode(point);
    if (byte < 0) {
      out.no_glyph = point;
      // No partial text is handed back: "café €" gives empty bytes and no_glyph U+20AC.
      out.bytes.clear();
      return out;
    }
    out.bytes += static_cast<char>(byte);
  }
  return out;
}

}  // namespace boardtools
