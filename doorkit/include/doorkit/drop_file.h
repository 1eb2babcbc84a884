// The board's drop file: which format a file name stands for, the four
// things the kit acts on — the caller's name, ANSI or not, the time left,
// and where the caller is — and the other facts a door may use (the
// caller's level, user number and location, the board's and the sysop's
// names, the emulation, the time used). The readers are pure functions of
// the file's bytes; finding and opening the file, and acting on what it
// says, happen elsewhere.
//
// Real files are untidy, and every reader takes them as they come: LF or
// CR LF line ends, a last line without one, a ^Z at the end, blanks around
// values, "2259.58" for 2259, extra lines after the last one it needs and
// missing lines (a missing or unreadable item is unknown, never an error).
// A field is read only where its position can be trusted: a file whose
// layout does not match its format's yields unknowns rather than values
// read from the wrong place.
#ifndef DOORKIT_DROP_FILE_H_
#define DOORKIT_DROP_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

enum class DropFormat {
  kPcboardSys,  // binary, v14/v15 layout or the older v12 one
  kUsersSys,    // the PCBOARD.SYS beside it is read
  kAuntieSys,   // no known layout
  kDorinfoDef,  // DORINFO1.DEF ... DORINFOx.DEF
  kCallinfoBbs,
  kDoorSys,  // 52-line and 31-line forms, and a 6-line form of the same name
  kChainTxt,
  kUbbsSys,  // no known layout
  kSfdoorsDat,
  kTribbsSys,
  kStandardSys,  // no known layout
  kDoor32Sys,
};

// Where the drop file says the caller is.
enum class DropLineKind {
  kUnknown,  // the file does not say, or not where it can be trusted
  kLocal,    // the sysop at the board's own keyboard
  kRemote,   // a caller on a line (on Linux: standard input and output)
  kSocket,   // DOOR32.SYS comm type 2: a telnet socket handed over by number
};

struct DropLine {
  DropLineKind kind = DropLineKind::kUnknown;
  int port = 0;     // the COM port the file names; 0 when it names none
  long speed = 0;   // bits per second; 0 when unknown
  int handle = -1;  // kSocket: the descriptor number
  bool operator==(const DropLine&) const = default;
};

struct DropFileInfo {
  std::string caller_name;              // "" when the file gives none
  std::optional<bool> ansi;             // nullopt: the file does not say
  std::optional<int64_t> seconds_left;  // nullopt: the file does not say
  DropLine line;
  bool operator==(const DropFileInfo&) const = default;
};

// The kit's "unlimited", 999 minutes: the most time a session has. Times
// above it in a drop file are read as it, so a sysop's 32767 minutes or a
// board's seconds-in-a-minutes-field never overflow and never outlast a day;
// a local session has it for both its time and its keyboard limit.
inline constexpr int64_t kMaxSecondsLeft = 59940;

// The format whose name the file name (the last component of the path)
// holds, compared in capitals: "door.sys", "/bbs/node1/Door.Sys" and
// "DORINFO3.DEF" are all recognised. nullopt when it holds none.
std::optional<DropFormat> DropFormatForName(std::string_view path);

// The format's name as the configuration would write it ("DORINFOx.DEF").
std::string_view DropFormatName(DropFormat format);

// False for the three formats without a known layout (AUNTIE.SYS, UBBS.SYS,
// STANDARD.SYS): the kit reads no field of them.
bool HasKnownLayout(DropFormat format);

// The four items from the file's bytes. For kUsersSys the bytes are those of
// the PCBOARD.SYS beside it; a format without a known layout gives unknowns.
DropFileInfo ReadDropFile(DropFormat format, std::string_view bytes);

// The caller's emulation as a drop file states it. Formats with only an ANSI
// flag give kAnsi or kPlain.
enum class Emulation { kPlain, kAnsi, kAvatar, kRip };

// What else a drop file tells a door about its caller and the board, beside
// the four items above: each field is there only where the format carries it
// (docs/kit.md has the table); empty or nullopt elsewhere, and in a file
// whose layout does not match its format.
struct DropFileFacts {
  std::optional<int> security_level{};
  std::optional<int> user_number{};  // the caller's record in the board's user file
  std::string location{};            // where the caller calls from
  std::string board_name{};
  std::string board_software{};  // DOOR32.SYS: the board's software and version
  std::string sysop_name{};
  std::optional<Emulation> emulation{};
  std::optional<int64_t> seconds_used{};  // this call, before the door
  bool operator==(const DropFileFacts&) const = default;
};

// The facts from the file's bytes (for kUsersSys, those of the PCBOARD.SYS
// beside it).
DropFileFacts ReadDropFileFacts(DropFormat format, std::string_view bytes);

}  // namespace doorkit

#endif  // DOORKIT_DROP_FILE_H_
