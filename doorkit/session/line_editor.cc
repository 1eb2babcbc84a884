// Editing a typed line.
#include "doorkit/session/line_editor.h"

#include "doorkit/dos_text.h"
#include "doorkit/session/key_decoder.h"

namespace doorkit {

bool IsPrintableKey(const std::string& key) {
  if (key.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(key[0]);
  // DEL (0x7F) falls between the two ranges; the upper one admits CP437 letters such as 0x84.
  return (c >= 0x20 && c <= 0x7E) || c >= 0x80;
}

bool EditLine(Session& session, std::string& text, const std::string& key, size_t limit) {
  if (key == kEnter) {
    session.Send(CrLf);
    return true;
  }
  if (key == kBackspace) {
    // On an empty line nothing is erased, so the question before it stays on the screen.
    if (!text.empty()) {
      text.pop_back();
      session.Send("\b \b");
    }
  } else if (IsPrintableKey(key) && text.size() < limit) {
    text += key;
    session.Send(key);
  }
  return false;
}

}  // namespace doorkit
