// Composing a door's --help text.
#include "doorcommon/door_help.h"

#include <algorithm>
#include <vector>

#include "doorcommon/door_exit_codes.h"
#include "doorcommon/work_directories.h"
#include "doorkit/kit_errors.h"

namespace doorcommon {
namespace {

// Where the second column starts in the file and exit-code lists.
constexpr size_t kColumn = 11;

// `text` broken at blanks into lines of at most kHelpWidth columns: the
// first begins with `lead`, every other with `indent` blanks.
std::string Wrapped(std::string_view lead, std::string_view text, size_t indent = kColumn) {
  // Filled greedily: out holds the finished lines, line the one still being built.
  std::string out;
  std::string line(lead);
  // Tells a line that holds just its lead or indent from one with words. The first word of a line
  // gets no blank before it and is not moved on, so a word too long for the width stays whole on a
  // line of its own that exceeds kHelpWidth.
  bool has_word = false;
  for (size_t at = 0; at < text.size();) {
    const size_t blank = text.find(' ', at);
    const size_t end = blank == std::string_view::npos ? text.size() : blank;
    const std::string_view word = text.substr(at, end - at);
    // After the last word this lies one past text.size(), which ends the loop.
    at = end + 1;
    // Two blanks in a row give an empty word; skipping it makes a run of blanks count as one.
    if (word.empty()) continue;
    // The 1 is the blank before the word: on a line of 70 columns a word of 8 makes 79 and still
    // fits, one of 9 starts the next line.
    if (has_word && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      has_word = false;
    }
    if (has_word) line += ' ';
    line += word;
    has_word = true;
  }
  // The line in progress is still unwritten here; for an empty text it is the lead alone.
  return out + line + "\n";
}

// "  3        " for a row of the exit codes.
std::string CodeLead(const std::string& label) {
  std::string lead = "  " + label;
  // "  3" is padded from 3 to 11 columns, and "  128 + n" is 9 and reaches 11 as well. A longer
  // label pushes its text to the right but keeps two blanks before it.
  lead.resize(std::max(kColumn, lead.size() + 2), ' ');
  return lead;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(between)) + part;
  return text;
}

std::string CommandWords(const DoorIdentity& door) {
  const std::string help_file(door.help_file);
  const std::string error_file(door.error_file);
  // Taken from the kit's carrier-lost error, whose code a DEBUG run shares, so the text follows if
  // the number changes.
  const std::string debug_end = std::to_string(doorkit::ExitCodeOf(doorkit::KitError::kCarrierLost));
  return "Start it in the door's directory. WORD is upper-cased before it is read:\n"
         "  (none), LOCAL  local console; asks for the caller's name\n"
         "  NONE           local console, as the sysop\n"
         "  DEBUG          local; writes the kit's settings into " +
         error_file + ", ends with " + debug_end +
         "\n"
         "  ?              shows " +
         help_file +
         ", then offers local mode\n"
         "  CONFIG-FILE    board mode with that configuration file, e.g. DOOR.CFG\n"
         "  --help         this text\n"
         "  --version      the program's name and version\n";
}

std::string DoorDirectoryFiles(const DoorIdentity& door) {
  // The comma belongs to this entry because Joined puts just a blank between the parts.
  std::vector<std::string> read = {"the configuration file (in local modes the first *.cfg),"};
  for (const InstallCheck& check : door.checks) {
    // The other kinds of check concern the node variables and name no file to list.
    if (check.kind == CheckKind::kFileExists) read.emplace_back(check.subject);
  }
  read.emplace_back(door.help_file);
  return "Files in the door's directory:\n" + Wrapped("  read     ", Joined(read, " ")) + "  appended " +
         std::string(door.error_file) + ", one line per error\n";
}

std::string BoardFiles(const DoorHelp& help) {
  const std::string main_node(kMainNodeKey);
  const std::string this_node(kThisNodeKey);
  // The directory stands first in the list, so the bare file names after it read as lying below
  // it.
  std::vector<std::string> read = {main_node + "/MWORK/"};
  for (std::string_view file : help.main_files_read) read.emplace_back(file);
  std::string text = "Board files:\n" + Wrapped("  read     ", Joined(read, " "));
  // Goes before whichever written line comes first. Once the USERS.DAT line has used it, it
  // becomes 11 blanks, so that the DOORS.TMP line aligns below without repeating the word.
  std::string written = "  written  ";
  if (help.writes_saved_pair) {
    text += written + main_node + "/MWORK/USERS.DAT: the caller's saved area and conference\n";
    written.assign(kColumn, ' ');
  }
  text += written + this_node + "/NWORK/DOORS.TMP: the current area and conference\n";
  return text + "  read     the drop file named by DOORFILE=\n";
}

std::string ExitCodes(const DoorIdentity& door) {
  std::string text = "Exit codes:\n";
  for (const ExitCodeRow& row : DoorExitCodes(door)) {
    std::vector<std::string> meanings;
    for (const ExitCodeMeaning& meaning : row.meanings) {
      meanings.push_back((meaning.from_kit ? "kit: " : "") + meaning.text);
    }
    // The blank in "; " lets Wrapped break between two meanings as well as inside one.
    text += Wrapped(CodeLead(row.label), Joined(meanings, "; "));
  }
  return text + "Where a code has two meanings, " + std::string(door.error_file) + " tells which.\n";
}

}  // namespace

// The lines written out here and in CommandWords do not pass through Wrapped, so their breaks are
// set by hand. Whoever edits them, or gives a door longer file names, has to keep them within
// kHelpWidth.
std::string DoorHelpText(const DoorHelp& help) {
  const DoorIdentity& door = help.door;
  return "Usage: " + std::string(door.command) + " [WORD]\n" +
         Wrapped("", std::string(help.description) + ": " + std::string(help.summary), 0) + CommandWords(door) + "\n" +
         DoorDirectoryFiles(door) + BoardFiles(help) + "\n" + ExitCodes(door) +
         "\n"
         "Before hooking the door to a board: wrnboard check DOOR-DIRECTORY\n"
         "Documentation: man " +
         std::string(door.command) +
         "; README.md, docs/doors.md and docs/board-mode.md in\n"
         "/usr/share/doc/wrendoors/ (installed below /usr/local/share/doc/wrendoors/ by\n"
         "cmake --install) and in the source distribution. The sample installation\n"
         "is in /usr/share/wrendoors/door/ (examples/door/ in the source).\n";
}

ProgramInfo DoorProgramInfo(const DoorHelp& help) { return {help.door.command, help.description, DoorHelpText(help)}; }

}  // namespace doorcommon
