// The door's command line: one word that picks the mode and the
// configuration file, or LOCAL, NONE or DEBUG, a blank and the *.CFG file
// to take instead of the first *.CFG (any node's file tried at the
// console).
#ifndef DOORKIT_COMMAND_LINE_H_
#define DOORKIT_COMMAND_LINE_H_

#include <string>
#include <string_view>

namespace doorkit {

enum class StartMode {
  kLocal,        // "" or LOCAL: local console, the kit asks for a name
  kLocalNoName,  // NONE: local console as the sysop, no question
  kDebug,        // DEBUG: local; the kit logs its settings and ends with 7
  kHelp,         // ?: the help file, then local mode or the end
  kBoard,        // anything else: the name of the configuration file
};

struct CommandLine {
  StartMode mode = StartMode::kLocal;
  // kBoard, and LOCAL, NONE or DEBUG followed by a name; "" for the first
  // *.CFG of the current directory.
  std::string config_file;
};

// `word` is the whole command tail; it is upper-cased and its surrounding
// blanks removed before it is read.
CommandLine ParseCommandLine(std::string_view word);

}  // namespace doorkit

#endif  // DOORKIT_COMMAND_LINE_H_
