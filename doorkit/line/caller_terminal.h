// What the caller's line speaks, as the door configuration sets it, and the
// caller's window size as far as the line tells it.
//
// TELNET= says what a socket the board hands over carries: YES (the default,
// as DOOR32.SYS comm type 2 means) the caller's telnet session, NO plain
// bytes both ways (a board that relays the socket through a bridge and does
// telnet toward the caller itself). CHARSET= says what the caller's terminal
// takes: CP437 (the default) or UTF-8. The drop file still decides ANSI or
// plain; CHARSET= decides only the character set. COMMTYPE0= says where
// the caller is when DOOR32.SYS gives comm type 0 with a handle that is an
// open socket of the door: STDIO (the default) on standard input and
// output, SOCKET on that socket.
#ifndef DOORKIT_CALLER_TERMINAL_H_
#define DOORKIT_CALLER_TERMINAL_H_

#include <optional>
#include <string>
#include <vector>

#include "doorkit/channel.h"
#include "doorkit/door_config.h"
#include "doorkit/os/platform.h"

namespace doorkit {

enum class LineCharset { kCp437, kUtf8 };

struct CallerTerminal {
  bool telnet = true;
  LineCharset charset = LineCharset::kCp437;
  bool comm_type0_socket = false;  // COMMTYPE0=SOCKET
  // A value the key does not know (its default is used then), and the notes
  // on them for the DEBUG report.
  bool telnet_unknown = false;
  bool charset_unknown = false;
  bool comm_type0_unknown = false;
  std::vector<std::string> notes;
};

// Reads TELNET=, CHARSET= and COMMTYPE0=; values are compared in capitals with blanks
// trimmed ("UTF8" is taken for "UTF-8").
CallerTerminal CallerTerminalOf(const KitSettings& kit);

// The DEBUG report's lines for the three keys and what they make.
std::vector<std::string> CallerTerminalReport(const KitSettings& kit);

// The window a board passes in the environment, the way Unix programs are
// told theirs: LINES rows and COLUMNS columns (80 when COLUMNS is missing).
// nullopt when LINES is missing or no whole number from 1 to 1000.
std::optional<WindowSize> WindowFromEnvironment(Environment& environment);

// The window the caller is assumed to have when nothing says.
inline constexpr WindowSize kDefaultWindow{25, 80};

// Lines of text per page where the kit pages: two fewer than the rows (the
// prompt and the line it leaves), so 23 at 25 rows, and at least one.
int PageLinesFor(std::optional<WindowSize> window);

}  // namespace doorkit

#endif  // DOORKIT_CALLER_TERMINAL_H_
