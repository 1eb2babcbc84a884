// TELNET=, CHARSET=, COMMTYPE0= and the caller's window.
#include "doorkit/line/caller_terminal.h"

#include <algorithm>

#include "doorkit/cp437.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

// Turns the configuration's line settings and the environment's window size into values the kit
// can use. CallerTerminalOf decides the settings, and CallerTerminalReport calls it again for the
// same configuration, so the report shows the decisions really taken. Values are compared trimmed
// and in upper case, so " yes" counts as YES. The window takes a separate path:
// WindowFromEnvironment may find none, and PageLinesFor accepts that and falls back to the
// default.
std::string ValueOf(const std::optional<std::string>& value) { return UpperCaseCp437(TrimField(value.value_or(""))); }

}  // namespace

CallerTerminal CallerTerminalOf(const KitSettings& kit) {
  CallerTerminal terminal;
  // A setting that is absent keeps its default silently; one that is present but blank matches no
  // known word and gets a note.
  if (kit.telnet) {
    const std::string value = ValueOf(kit.telnet);
    if (value == "NO" || value == "N") {
      terminal.telnet = false;
    } else if (value != "YES" && value != "Y") {
      terminal.telnet_unknown = true;
      terminal.notes.push_back("  Note ............ TELNET=" + *kit.telnet + " is neither YES nor NO: YES is used");
    }
  }
  if (kit.charset) {
    const std::string value = ValueOf(kit.charset);
    if (value == "UTF-8" || value == "UTF8") {
      terminal.charset = LineCharset::kUtf8;
    } else if (value != "CP437") {
      terminal.charset_unknown = true;
      terminal.notes.push_back("  Note ............ CHARSET=" + *kit.charset +
                               " is neither CP437 nor UTF-8: CP437 is used");
    }
  }
  if (kit.comm_type0) {
    const std::string value = ValueOf(kit.comm_type0);
    if (value == "SOCKET") {
      terminal.comm_type0_socket = true;
    } else if (value != "STDIO") {
      terminal.comm_type0_unknown = true;
      terminal.notes.push_back("  Note ............ COMMTYPE0=" + *kit.comm_type0 +
                               " is neither STDIO nor SOCKET: STDIO is used");
    }
  }
  return terminal;
}

std::vector<std::string> CallerTerminalReport(const KitSettings& kit) {
  // The raw value is quoted, so an empty setting shows as "" and differs from one that is not set.
  const auto shown = [](const std::optional<std::string>& value) {
    return value ? "\"" + *value + "\"" : std::string("(not set)");
  };
  const CallerTerminal terminal = CallerTerminalOf(kit);
  std::vector<std::string> lines = {
      "  TELNET= ......... " + shown(kit.telnet) +
          (terminal.telnet ? ": a handed-over socket carries telnet" : ": a handed-over socket carries plain bytes"),
      "  CHARSET= ........ " + shown(kit.charset) +
          (terminal.charset == LineCharset::kUtf8 ? ": the caller's line speaks UTF-8"
                                                  : ": the caller's line speaks CP437"),
      "  COMMTYPE0= ...... " + shown(kit.comm_type0) +
          (terminal.comm_type0_socket
               ? ": DOOR32.SYS comm type 0 with an open socket as its handle puts the caller on that socket"
               : ": DOOR32.SYS comm type 0 puts the caller on standard input and output"),
  };
  // Notes follow the three fixed lines, in the order the settings were checked.
  lines.insert(lines.end(), terminal.notes.begin(), terminal.notes.end());
  return lines;
}

std::optional<WindowSize> WindowFromEnvironment(Environment& environment) {
  const auto count = [&environment](const char* name) -> std::optional<int> {
    const std::string text = TrimField(environment.Get(name).value_or(""));
    // Digits only, and four at most, so std::stoi below can neither throw nor overflow; "-5" and
    // "00024" are refused, "0024" gives 24.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < 1 || value > 1000) return std::nullopt;
    return value;
  };
  const std::optional<int> rows = count("LINES");
  if (!rows) return std::nullopt;
  // LINES alone decides whether there is a window: LINES=50 with an unusable COLUMNS gives 50 rows
  // at the default width, while COLUMNS without LINES gives nothing.
  return WindowSize{*rows, count("COLUMNS").value_or(kDefaultWindow.columns)};
}

// A window of 24 rows gives 22 lines; one of 1 or 2 rows still gives 1, never zero or less.
int PageLinesFor(std::optional<WindowSize> window) { return std::max(1, window.value_or(kDefaultWindow).rows - 2); }

}  // namespace doorkit
