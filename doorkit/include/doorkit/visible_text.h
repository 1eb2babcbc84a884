// Outside text made safe to write into the error file and the DEBUG report:
// names from drop files and the name question, values from DOOR.CFG, paths
// and file contents quoted in a message. A sysop reads those files with
// `tail` or `cat` on a terminal, so a byte there that a terminal acts on
// (ESC, a CR or LF that starts a line of its own, BEL, backspace) would run
// on the sysop's terminal or forge a line of the report. Each such byte is
// written as printable text instead; every other byte, and so every CP437
// letter of a name, stays as it is.
#ifndef DOORKIT_VISIBLE_TEXT_H_
#define DOORKIT_VISIBLE_TEXT_H_

#include <string>
#include <string_view>

namespace doorkit {

// The text with its control bytes made visible:
//   - 0x00 to 0x1F in caret notation, the byte plus 0x40 after a '^':
//     "^@" for NUL, "^G" for BEL, "^H" for backspace, "^I" for tab, "^J"
//     for LF, "^M" for CR, "^[" for ESC;
//   - 0x7F (DEL) as "^?";
//   - 0x9B, 0x9C and 0x9D (CSI, ST and OSC to a terminal that takes raw C1
//     bytes; the signs cent, pound and yen in CP437, which no name holds)
//     as "\x9B", "\x9C" and "\x9D".
// Nothing else changes, so a text without those bytes comes back byte for
// byte, and the result holds none of them.
std::string VisibleText(std::string_view text);

// How much of one outside text an entry quotes: a drop file's name line or
// a path can be as long as the file that holds it, and an entry written at
// every hang-up must not grow the error file by that much each time.
inline constexpr size_t kQuotedTextLimit = 1024;

// VisibleText of the text's first `limit` bytes; a longer text is cut
// there and the cut is said: "...", then " (1048576 bytes in all)".
std::string QuotedText(std::string_view text, size_t limit = kQuotedTextLimit);

}  // namespace doorkit

#endif  // DOORKIT_VISIBLE_TEXT_H_
