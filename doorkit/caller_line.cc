// Choosing between the local console and the board's line.
#include "doorkit/caller_line.h"

#include <cstdlib>

#include "doorkit/cp437.h"
#include "doorkit/file_names.h"

namespace doorkit {

std::string ExpandEnvironment(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    if (close == std::string::npos || close == i + 1) {
      out += text[i++];
      continue;
    }
    const char* value = std::getenv(text.substr(i + 1, close - i - 1).c_str());
    out += value ? value : "";
    i = close + 1;
  }
  return out;
}

void ConnectCaller(Session& session) {
  session.local = true;
  if (session.command_line.mode != StartMode::kBoard) return;
  const std::optional<std::string>& door_file = session.config.kit.door_file;
  if (!door_file || door_file->empty()) return;

  const std::string path = ExpandEnvironment(*door_file);
  if (UpperCaseCp437(path) == "DIRECT") return;
  if (!FindPath(path)) {
    session.Fatal(2, "DoorInit SUB.", {"      * " + path + " file not found."});
  }
  // The drop file's caller and line are read by the board-mode support; until
  // then the session stays on the local console.
}

}  // namespace doorkit
