// DOOR32.SYS: the comm type on line 1 (0 local, 1 serial, 2 telnet) and its
// handle on line 2, the speed on line 3, the board's name on line 4, the
// caller's real name and alias on lines 6 and 7, minutes left on line 9 and
// the emulation on line 10 (0 plain, 1 and above ANSI or better).
//
// On Linux every board that runs a door on standard input and output writes
// comm type 0 there (with -1, 0 or the socket's number as the handle), and
// comm type 1 for a door on the caller's terminal; neither means the sysop is
// at the keyboard, so both read as a remote caller on standard input and
// output. Type 2 with a descriptor reads as that socket.
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

constexpr int64_t kTelnet = 2;

}  // namespace

DropFileInfo ReadDoor32Sys(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  info.caller_name = text.Text(6);
  if (info.caller_name.empty()) info.caller_name = text.Text(7);
  if (const std::optional<int64_t> emulation = text.Number(10); emulation && *emulation >= 0) {
    info.ansi = *emulation >= 1;
  }
  // A board that writes seconds here gives its caller at most the kit's
  // 999 minutes, never an overflow.
  info.seconds_left = MinutesField(text.Number(9));

  const std::optional<int64_t> comm_type = text.Number(1);
  if (!comm_type || *comm_type < 0 || *comm_type > kTelnet) return info;
  const std::optional<int64_t> speed = text.Number(3);
  info.line.kind = DropLineKind::kRemote;
  info.line.speed = speed && *speed > 0 ? static_cast<long>(*speed) : 0;
  const std::optional<int64_t> handle = text.Number(2);
  if (*comm_type == kTelnet && handle && *handle >= 0 && *handle < 65536) {
    info.line.kind = DropLineKind::kSocket;
    info.line.handle = static_cast<int>(*handle);
  }
  return info;
}

}  // namespace doorkit
