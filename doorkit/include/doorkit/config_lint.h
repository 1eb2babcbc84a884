// Lines of a door configuration file that look like a setting but are not
// read as the sysop meant: a kit key indented, in small letters or
// misspelt, a value in quotes, a door key hidden inside a longer name or
// given twice. The kit reads such lines exactly as before (they are stored
// or ignored); this only finds them, so that the DEBUG report and the
// sysop tool's installation check can name them instead of a board session
// quietly turning into a local one.
#ifndef DOORKIT_CONFIG_LINT_H_
#define DOORKIT_CONFIG_LINT_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/door_config.h"

namespace doorkit {

struct ConfigWarning {
  int line_number;     // 1 for the file's first line
  std::string line;    // as the kit reads it: blanks next to "=" removed
  std::string key;     // the key the line resembles, without "=" ("DOORFILE")
  std::string reason;  // what the kit or the door makes of it, and what to write
};

// The near misses of `file_text`, in file order, at most one per line.
// `program_keys` are the program's own keys (upper case, without "="),
// which it reads through GetConfigVar: anywhere in a stored line and in
// any case.
std::vector<ConfigWarning> FindConfigNearMisses(std::string_view file_text,
                                                std::span<const std::string_view> program_keys);

// One line for a report: `line 7 "doorfile=/bbs/DOOR.SYS": <reason>`.
std::string DescribeConfigWarning(const ConfigWarning& warning);

// A TELNET=, CHARSET= or COMMTYPE0= value the kit does not know, so it uses its default.
struct UnknownTerminalValue {
  std::string key;                   // "TELNET", without "="
  std::string value;                 // as written
  std::string used;                  // what the kit uses instead: "YES"
  std::string meaning;               // what that makes of the line: "a socket the board hands over carries telnet"
  std::vector<std::string> choices;  // the two values the sysop may write: "YES", "NO"
};

// TELNET=, CHARSET= and COMMTYPE0= of `kit` read as the kit reads them; one entry for
// each whose value it does not know.
std::vector<UnknownTerminalValue> FindUnknownTerminalValues(const KitSettings& kit);

}  // namespace doorkit

#endif  // DOORKIT_CONFIG_LINT_H_
