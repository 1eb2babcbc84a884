// DOOR.SYS in its 52-line and original 31-line forms: the port on line 1
// ("COM0:" for a local caller, the colon optional), the speed on lines 2 and
// 5, the name on line 10, seconds and minutes left on lines 18 and 19 and
// graphics on line 20. A file whose line 1 is no port is either the 6-line
// form of the same name (name, port digit, speed, minutes, G or M) or not a
// DOOR.SYS the kit can trust.
#include "doorkit/cp437.h"
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

long SpeedOf(std::optional<int64_t> number) { return number && *number > 0 ? static_cast<long>(*number) : 0; }

DropFileInfo ReadStandardForm(const DropText& text, int port) {
  DropFileInfo info;
  info.caller_name = text.Text(10);

  // Minutes are the time the format defines; the seconds line serves when a
  // file lacks it.
  info.seconds_left = MinutesField(text.Number(19));
  if (!info.seconds_left) info.seconds_left = SecondsField(text.Number(18));

  // GR is colour ANSI; a caller in NG mode whose terminal does ANSI is
  // marked on line 39 of the long form.
  const std::string graphics = UpperCaseCp437(text.Text(20));
  const bool ansi_in_plain_mode = UpperCaseCp437(text.Text(39)) == "Y";
  if (graphics == "GR" || graphics == "RIP" || ansi_in_plain_mode) {
    info.ansi = true;
  } else if (graphics == "NG" || graphics == "7E") {
    info.ansi = false;
  }

  if (port == 0) {
    info.line.kind = DropLineKind::kLocal;
  } else {
    // Line 5 is the rate the port is opened at in the long form; in files
    // written to the original list it may be a Y/N flag instead.
    long speed = SpeedOf(text.Number(5));
    if (speed == 0) speed = SpeedOf(text.Number(2));
    info.line = {DropLineKind::kRemote, port, speed, -1};
  }
  return info;
}

bool IsShortForm(const DropText& text) {
  const std::string port = text.Text(2);
  const std::string graphics = UpperCaseCp437(text.Text(5));
  return port.size() == 1 && port[0] >= '0' && port[0] <= '9' && (graphics == "G" || graphics == "M");
}

DropFileInfo ReadShortForm(const DropText& text) {
  DropFileInfo info;
  info.caller_name = text.Text(1);
  info.ansi = UpperCaseCp437(text.Text(5)) == "G";
  info.seconds_left = MinutesField(text.Number(4));
  const int port = text.Text(2)[0] - '0';
  if (port == 0) {
    info.line.kind = DropLineKind::kLocal;
  } else {
    info.line = {DropLineKind::kRemote, port, SpeedOf(text.Number(3)), -1};
  }
  return info;
}

}  // namespace

DropFileInfo ReadDoorSys(std::string_view bytes) {
  const DropText text(bytes);
  if (const std::optional<int> port = ComPort(text.Text(1))) return ReadStandardForm(text, *port);
  if (IsShortForm(text)) return ReadShortForm(text);
  return {};
}

}  // namespace doorkit
