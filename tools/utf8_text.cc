// UTF-8 decoding and its conversion to CP437 for wrnboard.
#include "tools/utf8_text.h"

#include <cstdio>

#include "doorkit/cp437.h"

namespace boardtools {

// Converts between UTF-8, code points and CP437 bytes. DecodeUtf8 is the strict base: it returns
// the whole text as code points or nothing at all, and both IsUtf8BeyondAscii and Utf8ToCp437
// build on it, so they agree on what counts as UTF-8. EncodeUtf8 goes the other way for one point
// and does not check it. An empty text decodes to an empty list, not to a failure.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t point = 0;
    // The smallest point that needs this length. C0 AF decodes to 0x2F, below 0x80, and is refused
    // as over-long.
    char32_t least = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1Fu;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0Fu;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07u;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // Must come before the loop, which reads text[i + k] without a check of its own.
    if (i + length > text.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
      point = (point << 6) | (next & 0x3Fu);
    }
    // Over-long forms, surrogates and points beyond Unicode are no UTF-8.
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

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
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

std::string EncodeUtf8(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    // For U+20AC the three bytes are E0 | 2, 80 | 2 and 80 | 2C, which is E2 82 AC.
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

Cp437Text Utf8ToCp437(std::string_view utf8) {
  Cp437Text out;
  const std::optional<std::vector<char32_t>> points = DecodeUtf8(utf8);
  if (!points) {
    out.malformed = true;
    return out;
  }
  for (char32_t point : *points) {
    // ASCII passes through unchanged, control characters included, without a lookup; a negative
    // result means no glyph.
    const int byte = point < 0x80 ? static_cast<int>(point) : doorkit::Cp437FromUnicode(point);
    if (byte < 0) {
      out.no_glyph = point;
      // Drops what was converted so far, so a caller never gets half a text.
      out.bytes.clear();
      return out;
    }
    out.bytes += static_cast<char>(byte);
  }
  return out;
}

}  // namespace boardtools
