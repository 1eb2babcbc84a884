// What the kit knows of the caller, in one value: for a door that greets
// them by name, lays its screens out for their terminal or tells them how
// long they have.
#ifndef DOORKIT_CALLER_INFO_H_
#define DOORKIT_CALLER_INFO_H_

#include <cstdint>
#include <optional>
#include <string>

namespace doorkit {

// The character set the caller's terminal takes. The door always writes
// CP437; the kit converts for a caller whose line speaks UTF-8 (CHARSET=).
enum class CallerCharset { kCp437, kUtf8 };

struct CallerInfo {
  // The name the drop file gives (boards put the real name or the alias
  // there), or the name typed at the kit's question when there is none.
  std::string name;
  // The alias or handle, where the drop file has a field for it (DOOR.SYS
  // line 36, DOOR32.SYS line 7, CHAIN.TXT line 2); "" elsewhere.
  std::string alias;
  // The node the drop file names; nullopt when it names none.
  std::optional<int> node;
  // The seconds left before the kit ends the session for the time limit:
  // the smaller of the drop file's time and MAXTIME=, counted from
  // DoorInit.
  int64_t seconds_left = 0;
  // The caller gets ANSI screens (the drop file says so; always locally).
  bool ansi = false;
  // The caller is the person at the local keyboard: there is no line.
  bool local = true;
  // The caller's window: what the line says (telnet's window size), else
  // what the board passed (LINES and COLUMNS), else 25 by 80.
  int rows = 25;
  int columns = 80;
  CallerCharset charset = CallerCharset::kCp437;
  // The drop file the caller came from, as the kit found it; "" when the
  // session has none (local, DIRECT, or no DOORFILE=).
  std::string drop_file;
};

// What the kit knows of the caller now (seconds_left and the window change
// as the session goes on). Call it after DoorInit; it ends nothing.
CallerInfo GetCallerInfo();

}  // namespace doorkit

#endif  // DOORKIT_CALLER_INFO_H_
