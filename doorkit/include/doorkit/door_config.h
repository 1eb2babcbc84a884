// The door configuration file: the kit's own settings (board name, sysop,
// drop file, time limits, serial line) and every other "name=value" line,
// kept in file order for the programs to ask for by name.
#ifndef DOORKIT_DOOR_CONFIG_H_
#define DOORKIT_DOOR_CONFIG_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

// The kit keys, each the text after its key exactly as the line held it
// (blanks next to "=" already removed); nullopt when no line set it.
struct KitSettings {
  std::optional<std::string> bbs_name;     // BBSNAME=
  std::optional<std::string> sysop_first;  // SYSOPF=
  std::optional<std::string> sysop_last;   // SYSOPL=
  std::optional<std::string> door_file;    // DOORFILE=
  std::optional<std::string> max_time;     // MAXTIME=, minutes
  std::optional<std::string> kb_time;      // KBTIME=, minutes
  std::optional<std::string> fossil;       // FOSSIL=
  std::optional<std::string> comport;      // COMPORT=
  std::optional<std::string> comport_h;    // COMPORT=H
  std::optional<std::string> irq;          // IRQ=
  std::optional<std::string> extra;        // EXTRA=, accepted and ignored
  // TELNET=: YES (the default) when a socket the board hands over carries
  // the caller's telnet session, NO for plain bytes both ways. CHARSET=:
  // what the caller's terminal takes, CP437 (the default) or UTF-8. The kit
  // reads both when it sets up the caller's line, in capitals with blanks
  // trimmed ("UTF8" is taken for "UTF-8"); a value it does not know keeps
  // the default and is named in the DEBUG report.
  std::optional<std::string> telnet;   // TELNET=
  std::optional<std::string> charset;  // CHARSET=
  // COMMTYPE0=: what a DOOR32.SYS of comm type 0 whose handle is an open
  // socket of the door means: STDIO (the default) the caller on standard
  // input and output, as most Linux boards mean it; SOCKET the caller on
  // that socket (WWIV's socket mode), TELNET= saying what it carries.
  std::optional<std::string> comm_type0;  // COMMTYPE0=
};

struct DoorConfig {
  KitSettings kit;
  // Lines that matched no kit key and hold an "=", in file order.
  std::vector<std::string> stored_lines;
};

// Reads the text of a configuration file. A line ends at CR LF, LF or CR; a
// ^Z ends the file. In each line every blank next to an "=" goes first; then
// the line is tested against every kit key, in capitals and at the start of
// the line only, and a matching key takes the line with every occurrence of
// the key text removed.
DoorConfig ParseDoorConfig(std::string_view file_text);

// The lines ParseDoorConfig tests, in file order (empty ones too, so the
// index is the line number less one): split and cut as above, every blank
// next to an "=" removed.
std::vector<std::string> ConfigFileLines(std::string_view file_text);

// The kit keys as a line must start with them ("BBSNAME=", ..., "COMPORT=H"),
// in the order lines are tested.
std::vector<std::string_view> KitKeyTexts();

// The text after "NAME=" in the first stored line that holds the name
// upper-cased and "=" anywhere, compared in capitals; "" when none does. The
// result is not trimmed and keeps its case.
std::string LookUpConfigVar(const std::vector<std::string>& stored_lines, std::string_view name);

// The sysop's name as the kit uses it: first and last name upper-cased, one
// blank between them.
std::string SysopName(const KitSettings& kit);

// A minutes value: the whole number at the front of the text (blanks
// skipped, a fraction dropped, negative read as 0); nullopt when the key is
// absent or holds no number, so a broken value never ends a door at once.
std::optional<long> MinutesOf(const std::optional<std::string>& value);

}  // namespace doorkit

#endif  // DOORKIT_DOOR_CONFIG_H_
