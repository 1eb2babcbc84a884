// DORINFOx.DEF: the caller's first and last name on lines 7 and 8, the port
// on line 4 ("COM0" for a local caller), the speed at the front of line 5,
// graphics on line 10 and minutes left on line 12.
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {

DropFileInfo ReadDorinfoDef(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  const std::string first = text.Text(7);
  const std::string last = text.Text(8);
  info.caller_name = last.empty() ? first : first + " " + last;

  // Boards disagree on the value for ANSI (1 on most, 2 where the graphics
  // value counts 1 as IBM characters only), so any value but 0 is ANSI.
  if (const std::optional<int64_t> graphics = text.Number(10)) info.ansi = *graphics != 0;
  info.seconds_left = MinutesField(text.Number(12));

  if (const std::optional<int> port = ComPort(text.Text(4))) {
    const int64_t speed = text.Number(5).value_or(0);
    // Several boards write a local logon as speed 0 on COM1.
    if (*port == 0 || text.Number(5) == 0) {
      info.line.kind = DropLineKind::kLocal;
    } else {
      info.line = {DropLineKind::kRemote, *port, static_cast<long>(speed > 0 ? speed : 0), -1};
    }
  }
  return info;
}

}  // namespace doorkit
