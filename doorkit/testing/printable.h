// Test support: a byte stream as a readable label for failure messages, ESC
// as \e and other control or high bytes in hex.
#ifndef DOORKIT_TESTING_PRINTABLE_H_
#define DOORKIT_TESTING_PRINTABLE_H_

#include <string>
#include <string_view>

namespace doorkit::testing {

inline std::string Printable(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1B) {
      out += "\\e";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_PRINTABLE_H_
