// One key's effect on a line being typed: shared by InputLine and the local
// name question, so both echo and edit alike; and the cursor editor of
// EditLine, for door authors.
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

// A line typed with a cursor in it: Left and Right, Home and End, Delete
// and Backspace at the cursor, printable keys inserted there (up to `limit`
// characters). Each key's effect is shown with characters and BS alone, no
// escape sequence, so it draws right on any terminal, ANSI or not. Each
// character is one CP437 byte and one column, whatever the line's character
// set: a UTF-8 caller's character arrives as one byte and goes out as one
// character.
class CursorLine {
 public:
  // The line starts as `initial` (cut to `limit`), the cursor at its end.
  // A masked line shows '*' for each character.
  CursorLine(std::string initial, size_t limit, bool masked);

  // What to send to show the line as it starts, from the cursor's column.
  std::string Shown() const;
  // Applies an editing key and returns what to send to show its effect;
  // "" for a key that changes nothing (Enter and Escape are the caller's).
  std::string Apply(const std::string& key);

  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }

 private:
  // The characters from `from` to the end as the screen shows them.
  std::string Visible(size_t from) const;

  std::string text_;
  size_t cursor_;
  size_t limit_;
  bool masked_;
};

}  // namespace doorkit

#endif  // DOORKIT_LINE_EDITOR_H_
