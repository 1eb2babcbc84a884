// CALLINFO.BBS: the caller's name on line 1, minutes left on line 5, COLOR or
// MONO on line 6, LOCAL or REMOTE on line 28, the port on line 29 and its
// speed on line 31. Some writers repeated line 2 and so shifted everything
// after it; line 6 holding neither COLOR nor MONO shows that, and then only
// the name is taken.
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

// Line 2's code for a local logon, for files that end before line 28.
constexpr int64_t kLocalSpeedCode = 5;

}  // namespace

DropFileInfo ReadCallinfoBbs(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  info.caller_name = text.Text(1);
  info.ansi = FlagField(text.Text(6), "COLOR", "MONO");
  if (!info.ansi) return info;

  info.seconds_left = MinutesField(text.Number(5));
  const std::optional<bool> remote = FlagField(text.Text(28), "REMOTE", "LOCAL");
  const bool local = remote ? !*remote : text.Number(2) == kLocalSpeedCode;
  if (local) {
    info.line.kind = DropLineKind::kLocal;
  } else if (remote || text.Number(2)) {
    info.line.kind = DropLineKind::kRemote;
    info.line.port = ComPort(text.Text(29)).value_or(0);
    if (const std::optional<int64_t> speed = text.Number(31); speed && *speed > 0) {
      info.line.speed = static_cast<long>(*speed);
    }
  }
  return info;
}

}  // namespace doorkit
