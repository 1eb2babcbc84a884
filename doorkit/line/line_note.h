// What a wrapper of the caller's line tells the session when the caller's
// input shows that TELNET= or CHARSET= does not fit the line: one line of
// text saying what was seen and what to set. The wrapper still does what
// the setting says; the note is for the sysop's error file.
#ifndef DOORKIT_LINE_NOTE_H_
#define DOORKIT_LINE_NOTE_H_

#include <functional>
#include <string>
#include <string_view>

namespace doorkit {

using LineNote = std::function<void(const std::string& note)>;

// Up to `most` bytes of `bytes`, quoted for a note: printable ASCII as it
// is, every other byte (and the quote and backslash) as \xNN; "..." after a cut.
std::string QuotedBytes(std::string_view bytes, size_t most);

}  // namespace doorkit

#endif  // DOORKIT_LINE_NOTE_H_
