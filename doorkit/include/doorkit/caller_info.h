// What the kit knows of the caller, in one value: for a door that greets
// them by name, lays its screens out for their terminal or tells them how
// long they have.
#ifndef DOORKIT_CALLER_INFO_H_
#define DOORKIT_CALLER_INFO_H_

#include <cstdint>
#include <optional>
#include <string>

#include "doorkit/drop_file.h"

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

  // From the drop file, where its format carries them (docs/kit.md has the
  // table of which format gives what); nullopt or "" elsewhere, in a local
  // session and in a file read as DIRECT.
  std::optional<int> security_level{};
  std::optional<int> user_number{};  // the caller's record in the board's user file
  std::string location{};            // where the caller calls from
  std::string board_name{};
  std::string board_software{};  // DOOR32.SYS line 4: the board's software and version
  std::string sysop_name{};
  // ANSI, AVATAR, RIP or plain as the file states it; a format with only an
  // ANSI flag gives kAnsi or kPlain. `ansi` above is what the kit sends.
  std::optional<Emulation> emulation{};
  // The time the caller spent on the board before the door started.
  std::optional<int64_t> seconds_used_before_door{};
  // The drop file read (its path as found) and its format; "" and nullopt
  // when the session read none.
  std::string drop_file{};
  std::optional<DropFormat> drop_format{};
};

// What the kit knows of the caller now (seconds_left and the window change
// as the session goes on). Call it after DoorInit; it ends nothing.
CallerInfo GetCallerInfo();

}  // namespace doorkit

#endif  // DOORKIT_CALLER_INFO_H_
