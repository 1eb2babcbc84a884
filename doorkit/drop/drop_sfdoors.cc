// SFDOORS.DAT: the caller's name on line 2, the speed on line 5 (0 for a
// local caller), the port on line 6, minutes left on line 7 and TRUE or
// FALSE for ANSI on line 10.
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {

DropFileInfo ReadSfdoorsDat(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  info.caller_name = text.Text(2);
  info.seconds_left = MinutesField(text.Number(7));
  info.ansi = FlagField(text.Text(10), "TRUE", "FALSE");
  if (const std::optional<int64_t> speed = text.Number(5)) {
    if (*speed <= 0) {
      info.line.kind = DropLineKind::kLocal;
    } else {
      const std::optional<int64_t> port = text.Number(6);
      info.line = {DropLineKind::kRemote, port && *port > 0 && *port < 1000 ? static_cast<int>(*port) : 0,
                   static_cast<long>(*speed), -1};
    }
  }
  return info;
}

}  // namespace doorkit
