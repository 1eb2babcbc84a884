// TRIBBS.SYS: the caller's name on line 2, Y or N for ANSI on line 6 and
// minutes left on line 7 are common to every writer. Where the port and
// speed are depends on the writer: after a birth date on line 10 they are
// lines 12 and 13, after a node number on line 10 lines 11 and 12. A line
// 10 that is neither leaves the line unknown.
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

bool LooksLikeDate(const std::string& text) {
  return text.size() >= 6 && (text.find('/') != std::string::npos || text.find('-') != std::string::npos) &&
         text[0] >= '0' && text[0] <= '9';
}

bool IsWholeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// How far the writer's line 10 moves the lines after it: 1 after a birth
// date, 0 after a node number, nullopt when line 10 is neither.
std::optional<int> LineShift(const DropText& text) {
  const std::string tenth = text.Text(10);
  if (LooksLikeDate(tenth)) return 1;
  if (IsWholeNumber(tenth)) return 0;
  return std::nullopt;
}

}  // namespace

DropFileInfo ReadTribbsSys(std::string_view bytes) {
  const DropText text(bytes);
  DropFileInfo info;
  info.caller_name = text.Text(2);
  info.ansi = FlagField(text.Text(6), "Y", "N");
  info.seconds_left = MinutesField(text.Number(7));

  const std::optional<int> shift = LineShift(text);
  const int port_line = shift ? 11 + *shift : 0;
  const std::optional<int64_t> port = port_line ? text.Number(port_line) : std::nullopt;
  const std::optional<int64_t> speed = port_line ? text.Number(port_line + 1) : std::nullopt;
  if (port && speed) {
    if (*port == 0 || *speed == 0) {
      info.line.kind = DropLineKind::kLocal;
    } else if (*port > 0 && *port < 1000 && *speed > 0) {
      info.line = {DropLineKind::kRemote, static_cast<int>(*port), static_cast<long>(*speed), -1};
    }
  }
  return info;
}

// The facts: after a birth date on line 10 the board's name, the sysop's
// name and the alias are lines 17 to 19; after a node number, 16 to 18.
DropFileFacts ReadTribbsFacts(std::string_view bytes) {
  const DropText text(bytes);
  DropFileFacts facts;
  // User number 0 is no record.
  if (const std::optional<int> number = CountField(text.Number(1)); number && *number > 0) facts.user_number = number;
  facts.security_level = CountField(text.Number(4));
  facts.location = text.Text(9);
  if (const std::optional<int> shift = LineShift(text)) {
    facts.board_name = text.Text(16 + *shift);
    facts.sysop_name = text.Text(17 + *shift);
  }
  return facts;
}

}  // namespace doorkit
