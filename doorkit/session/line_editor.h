// One key's effect on a line being typed: shared by InputLine and the local
// name question, so both echo and edit alike.
#ifndef DOORKIT_LINE_EDITOR_H_
#define DOORKIT_LINE_EDITOR_H_

#include <cstddef>
#include <string>

#include "doorkit/session/session.h"

namespace doorkit {

// Only these are taken into a line, so a caller cannot send control codes
// or escape sequences through the echo.
bool IsPrintableKey(const std::string& key);

// Applies `key` to `text` (at most `limit` characters) and echoes it:
// printable keys are added, Backspace removes the last one, Enter sends CR LF
// and returns true. Every other key is ignored.
bool EditLine(Session& session, std::string& text, const std::string& key, size_t limit);

}  // namespace doorkit

#endif  // DOORKIT_LINE_EDITOR_H_
