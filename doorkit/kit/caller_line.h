// Where the caller is. Local modes, and board mode without a drop file, put
// the caller at the local console. In board mode the drop file named by
// DOORFILE= says who the caller is and whether they are local or remote; a
// remote caller is on standard input and output (where Linux boards connect
// the caller's pty, pipe or socket, whatever port the drop file names), on a
// telnet socket handed over in DOOR32.SYS (comm type 2, or comm type 0 with
// COMMTYPE0=SOCKET), or on a serial port when the configuration's COMPORT=
// names one. A door never opens a serial port
// because a drop file names one.
#ifndef DOORKIT_CALLER_LINE_H_
#define DOORKIT_CALLER_LINE_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/door_config.h"
#include "doorkit/drop_file.h"
#include "doorkit/session/session.h"

namespace doorkit {

enum class LineChoice {
  kLocalConsole,  // the caller is the person at the local keyboard
  kStandardIo,    // standard input and output are the caller's line
  kSocket,        // a socket the board handed over (telnet unless TELNET=NO)
  kSerial,        // a serial port
};

struct LinePlan {
  LineChoice choice = LineChoice::kLocalConsole;
  int socket_fd = -1;              // kSocket
  bool telnet = true;              // kSocket: telnet, or plain bytes (TELNET=NO)
  std::string device;              // kSerial
  long speed = 0;                  // kSerial: 0 keeps the port's own speed
  std::vector<std::string> notes;  // why, for the DEBUG report
  // A sign the line may not be the caller's, for the error file at once.
  std::optional<std::string> session_note;
};

// The serial device the configuration names, or nullopt: COMPORT=N is
// /dev/ttyS(N-1), a COMPORT= value that starts with "/" is the device itself
// (a USB adapter, /dev/ttyUSB0), and COMPORT=H means port 1.
std::optional<std::string> ConfiguredSerialDevice(const KitSettings& kit);

// The line settings as the kit shows them: "38400,N,8,1", with ",IR" and the
// IRQ= value appended when there is one.
std::string LineSettingsText(long speed, const KitSettings& kit);

// Where the drop file's caller is to be found. `is_socket` says whether a
// descriptor is an open socket.
LinePlan PlanLine(const DropLine& line, const KitSettings& kit, const std::function<bool(int)>& is_socket);

// Decides the session's mode from the command line, DOORFILE= and the drop
// file, and connects the caller's line. DIRECT (and a drop file of a format
// without a known layout, or whose name is no format's) means no drop file:
// the port COMPORT= names is used when it has carrier, and the caller is
// local otherwise. A named drop file that does not exist is kit error 2. In
// DEBUG mode the drop file is read for the report only, and nothing is
// connected.
void ConnectCaller(Session& session);

}  // namespace doorkit

#endif  // DOORKIT_CALLER_LINE_H_
