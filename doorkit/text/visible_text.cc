// Control bytes of outside text written as printable text (caret notation,
// and "\xNN" for the three C1 bytes a terminal may act on).
#include "doorkit/visible_text.h"

namespace doorkit {
namespace {

constexpr unsigned char kDelete = 0x7F;

// CSI, ST and OSC as a terminal taking 8-bit controls reads them.
bool IsActingC1(unsigned char byte) { return byte >= 0x9B && byte <= 0x9D; }

}  // namespace

std::string VisibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string visible;
  visible.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      visible += '^';
      visible += static_cast<char>(byte + 0x40);
    } else if (byte == kDelete) {
      visible += "^?";
    } else if (IsActingC1(byte)) {
      visible += "\\x";
      visible += kHex[byte >> 4];
      visible += kHex[byte & 0x0F];
    } else {
      visible += c;
    }
  }
  return visible;
}

std::string QuotedText(std::string_view text, size_t limit) {
  if (text.size() <= limit) return VisibleText(text);
  return VisibleText(text.substr(0, limit)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace doorkit
