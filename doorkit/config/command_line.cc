// Reading the door's command line.
#include "doorkit/config/command_line.h"

#include "doorkit/cp437.h"

namespace doorkit {

CommandLine ParseCommandLine(std::string_view word) {
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  const std::string upper = UpperCaseCp437(word);
  // Mode words must match whole: "LOCAL NOW" matches none and falls through to board mode, its
  // inner blank kept.
  if (upper.empty() || upper == "LOCAL") return {StartMode::kLocal, ""};
  if (upper == "NONE") return {StartMode::kLocalNoName, ""};
  if (upper == "DEBUG") return {StartMode::kDebug, ""};
  if (upper == "?") return {StartMode::kHelp, ""};
  // The name is handed on upper-cased, so "door.cfg" arrives as "DOOR.CFG".
  return {StartMode::kBoard, upper};
}

}  // namespace doorkit
