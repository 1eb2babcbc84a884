// CHAIN.TXT: the user name on line 2 (the real name on line 3), ANSI on line
// 14, remote or local on line 15, seconds left (often with a fraction) on
// line 16, the speed or "KB" on line 20 and the port on line 21. One
// description of the format puts an extra line before the speed; line 20
// must be a number or KB before lines 20 and 21 are trusted.
#include "doorkit/cp437.h"
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {

DropFileInfo ReadChainTxt(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  info.caller_name = text.Text(2);
  if (info.caller_name.empty()) info.caller_name = text.Text(3);
  info.ansi = FlagField(text.Text(14), "1", "0");
  info.seconds_left = SecondsField(text.Number(16));

  const std::string speed_field = UpperCaseCp437(text.Text(20));
  const std::optional<int64_t> speed = text.Number(20);
  const bool keyboard = speed_field == "KB";
  const std::optional<bool> remote = FlagField(text.Text(15), "1", "0");
  if (keyboard || remote == false) {
    info.line.kind = DropLineKind::kLocal;
  } else if (remote == true) {
    info.line.kind = DropLineKind::kRemote;
    if (speed) {
      info.line.speed = *speed > 0 ? static_cast<long>(*speed) : 0;
      const std::optional<int64_t> port = text.Number(21);
      info.line.port = port && *port > 0 && *port < 1000 ? static_cast<int>(*port) : 0;
    }
  }
  return info;
}

}  // namespace doorkit
