// Reading the door's command line.
#include "doorkit/config/command_line.h"

#include "doorkit/cp437.h"

namespace doorkit {

CommandLine ParseCommandLine(std::string_view word) {
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  const std::string upper = UpperCaseCp437(word);
  if (upper.empty() || upper == "LOCAL") return {StartMode::kLocal, ""};
  if (upper == "NONE") return {StartMode::kLocalNoName, ""};
  if (upper == "DEBUG") return {StartMode::kDebug, ""};
  if (upper == "?") return {StartMode::kHelp, ""};
  // A local word, a blank and the name of a *.CFG file tries that node's
  // file at the console. A DOS file name holds no blank, so no board's
  // one-word tail takes this form, and any other text after the word stays
  // the board-mode name it always was.
  const struct {
    std::string_view word;
    StartMode mode;
  } kLocalWords[] = {{"LOCAL", StartMode::kLocal}, {"NONE", StartMode::kLocalNoName}, {"DEBUG", StartMode::kDebug}};
  for (const auto& local : kLocalWords) {
    if (upper.size() <= local.word.size() || !upper.starts_with(local.word) || upper[local.word.size()] != ' ')
      continue;
    const std::string name = upper.substr(upper.find_first_not_of(' ', local.word.size()));
    if (name.ends_with(".CFG")) return {local.mode, name};
  }
  return {StartMode::kBoard, upper};
}

}  // namespace doorkit
