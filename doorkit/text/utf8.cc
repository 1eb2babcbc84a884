// Decoding and encoding UTF-8.
#include "doorkit/utf8.h"

namespace doorkit {
namespace {

// Converts between UTF-8 and code points, refusing what is not strict UTF-8. The lead byte fixes a
// character's length, DecodeUtf8Character checks and joins its bytes, and DecodeUtf8 walks a text
// with both, giving nothing at all if one character is bad. Decoder and encoder share this test,
// so neither lets through a surrogate or a point past 0x10FFFF.
bool IsScalarValue(char32_t code_point) {
  return code_point <= 0x10FFFF && !(code_point >= 0xD800 && code_point <= 0xDFFF);
}

}  // namespace

// 0 means no character starts here: continuation bytes, 0xC0 and 0xC1 (over-long forms only), and
// 0xF5 up (beyond Unicode).
std::size_t Utf8LengthFromLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<char32_t> DecodeUtf8Character(std::string_view character) {
  if (character.empty()) return std::nullopt;
  const auto byte = [&character](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  const std::size_t length = Utf8LengthFromLead(byte(0));
  if (length == 0 || length != character.size()) return std::nullopt;
  if (length == 1) return byte(0);
  static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // E2 94 80: the lead leaves 2, then 0x94, then 0x2500.
  char32_t code_point = byte(0) & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(byte(i))) return std::nullopt;
    code_point = (code_point << 6) | (byte(i) & 0x3Fu);
  }
  // E0 80 AF decodes to 0x2F, below the 0x800 that needs three bytes, so it is refused as
  // over-long.
  if (code_point < kLeast[length] || !IsScalarValue(code_point)) return std::nullopt;
  return code_point;
}

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = Utf8LengthFromLead(static_cast<unsigned char>(text[i]));
    // Checked before substr, which would shorten a cut-off character.
    if (length == 0 || i + length > text.size()) return std::nullopt;
    const std::optional<char32_t> point = DecodeUtf8Character(text.substr(i, length));
    if (!point) return std::nullopt;
    points.push_back(*point);
    i += length;
  }
  return points;
}

std::string EncodeUtf8(char32_t code_point) {
  if (!IsScalarValue(code_point)) code_point = 0xFFFD;
  std::string out;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // 0x20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

}  // namespace doorkit
