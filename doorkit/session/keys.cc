// A key's string, as the session's decoder gives it, read as a KeyEvent.
#include "doorkit/keys.h"

#include "doorkit/cp437.h"

namespace doorkit {

std::string KeyText(ExtendedKey key) { return {'\0', static_cast<char>(key)}; }

std::optional<KeyEvent> KeyEventOf(std::string_view key) {
  KeyEvent event;
  if (key.size() == 2 && key[0] == '\0') {
    event.kind = KeyEvent::Kind::kExtended;
    event.extended = static_cast<ExtendedKey>(static_cast<unsigned char>(key[1]));
    return event;
  }
  if (key.size() != 1) return std::nullopt;
  event.character = key[0];
  const auto byte = static_cast<unsigned char>(key[0]);
  // The control bytes are keys, not the pictures the screen draws for them.
  event.unicode = byte < 0x20 || byte == 0x7F ? char32_t{byte} : Cp437ToUnicode(byte);
  if (key == kEnter) {
    event.kind = KeyEvent::Kind::kEnter;
  } else if (key == kBackspace) {
    event.kind = KeyEvent::Kind::kBackspace;
  } else if (key == kTab) {
    event.kind = KeyEvent::Kind::kTab;
  } else if (key == kEscape) {
    event.kind = KeyEvent::Kind::kEscape;
  }
  return event;
}

}  // namespace doorkit
