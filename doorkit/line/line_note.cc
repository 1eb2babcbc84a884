// Quoting the caller's bytes for a note about the line.
#include "doorkit/line/line_note.h"

#include <cstdio>

namespace doorkit {

std::string QuotedBytes(std::string_view bytes, size_t most) {
  std::string quoted;
  for (size_t i = 0; i < bytes.size() && i < most; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      quoted += static_cast<char>(byte);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      quoted += hex;
    }
  }
  if (bytes.size() > most) quoted += "...";
  return quoted;
}

}  // namespace doorkit
