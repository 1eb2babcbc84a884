// Reading the exit codes out of the README, a manual page and a help file.
#include "doorcommon/testing/exit_code_documents.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace doorcommon::testing {
namespace {

// Splits at LF and drops one CR before it, so DOS and Unix files give the same lines. Empty lines
// inside the text are kept, since they can end an entry, but a final newline adds no empty line
// after it.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Lower case, each run of white space one blank, none at the ends.
std::string Normalised(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The cast matters: isspace and tolower are undefined for a negative char, which bytes above
    // 127 can be.
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Appends rather than replaces, so a second entry or a continuation line for the same code gathers
// in one string. The blank put before the first piece is removed again by Normalised: "" and
// "Normal end" give "normal end".
void Add(DocumentExitCodes& codes, const std::string& label, const std::string& text) {
  std::string& entry = codes[WithoutBlanks(label)];
  entry = Normalised(entry + " " + text);
}

// A roff line as it reads: a font macro's arguments (joined by blanks for
// .B and .I, run together for the alternating ones), escapes for dashes,
// quotes and fonts resolved.
std::string RoffText(const std::string& line) {
  std::string text = line;
  if (!line.empty() && line[0] == '.') {
    const size_t blank = line.find(' ');
    const std::string macro = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (char c : rest) {
      if (c == '"') {
        quoted = !quoted;
        // A quote alone starts an argument, so an empty pair of quotes still counts as one.
        any = true;
      } else if (c == ' ' && !quoted) {
        if (any) arguments.push_back(current);
        current.clear();
        any = false;
      } else {
        current += c;
        any = true;
      }
    }
    if (any) arguments.push_back(current);
    // Two-letter macros other than these four count as alternating, so .BR main.ans " missing"
    // reads "main.ans missing" and .BI 128+ n reads "128+n", while .B 128 + n keeps its blanks.
    const bool alternating = macro.size() == 2 && macro != "TP" && macro != "PP" && macro != "SH" && macro != "RS";
    text.clear();
    for (const std::string& argument : arguments) text += (alternating || text.empty() ? "" : " ") + argument;
  }
  const std::pair<std::string, std::string> escapes[] = {{"\\-", "-"}, {"\\(lq", "\""}, {"\\(rq", "\""}, {"\\fB", ""},
                                                         {"\\fI", ""}, {"\\fP", ""},    {"\\fR", ""},    {"\\&", ""}};
  for (const auto& [from, to] : escapes) {
    // The search resumes behind the replacement, so replaced text is not scanned again for the
    // same escape.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

}  // namespace

DocumentExitCodes ReadmeExitCodes(std::string_view markdown) {
  DocumentExitCodes codes;
  bool in_section = false;
  for (const std::string& line : LinesOf(markdown)) {
    if (line.starts_with("## ")) {
      // Any other second-level heading closes the section; a "### " line does not start with "## "
      // and leaves it open.
      in_section = line == "## Exit codes";
      continue;
    }
    // The blank after the bar is required, which passes over the "|---|---|" separator row.
    if (!in_section || !line.starts_with("| ")) continue;
    const size_t second = line.find(" | ", 2);
    if (second == std::string::npos) continue;
    const std::string label = line.substr(2, second - 2);
    if (label == "Code") continue;
    std::string text = line.substr(second + 3);
    if (text.ends_with(" |")) text.resize(text.size() - 2);
    // Backticks go so that `main.ans` in the table matches the plain "main.ans" of a meaning.
    std::erase(text, '`');
    Add(codes, label, text);
  }
  return codes;
}

DocumentExitCodes ManPageExitCodes(std::string_view roff) {
  DocumentExitCodes codes;
  bool in_section = false;
  bool label_next = false;
  std::string label;
  for (const std::string& line : LinesOf(roff)) {
    if (line.starts_with(".SH")) {
      // The heading must match exactly, quotes included; every other .SH line ends the section.
      in_section = line == ".SH \"EXIT STATUS\"";
      label.clear();
      continue;
    }
    if (!in_section) continue;
    if (line == ".TP") {
      label_next = true;
    } else if (line == ".PP") {
      // Ends the entry, so a closing paragraph is not added to the last code's text.
      label.clear();
    } else if (label_next) {
      label = RoffText(line);
      // Creates the entry even if no text follows, so the code counts as listed and ExitCodeDrift
      // reports its missing meanings instead of a missing code.
      codes[WithoutBlanks(label)];
      label_next = false;
    } else if (!label.empty()) {
      Add(codes, label, RoffText(line));
    }
  }
  return codes;
}

DocumentExitCodes HelpFileExitCodes(std::string_view text) {
  // An entry has exactly two blanks, the code, at least two blanks and then text. "  Codes 3 and 4
  // have two meanings." fails at its first letter. A continuation needs at least six blanks, so it
  // cannot be mistaken for an entry.
  static const std::regex kEntry("^  ([0-9]+(?: \\+ n)?)  +(\\S.*)$");
  static const std::regex kContinuation("^      +(\\S.*)$");
  DocumentExitCodes codes;
  bool in_section = false;
  std::string label;
  for (const std::string& line : LinesOf(text)) {
    // Nothing closes the section again; every later line of the text is tried as an entry or a
    // continuation.
    if (line == "Exit codes") {
      in_section = true;
      continue;
    }
    if (!in_section) continue;
    std::smatch match;
    if (std::regex_match(line, match, kEntry)) {
      label = match[1];
      Add(codes, label, match[2]);
    } else if (!label.empty() && std::regex_match(line, match, kContinuation)) {
      Add(codes, label, match[1]);
    } else {
      // A subheading, prose or an empty line ends the entry, so indented text after it is not
      // credited to the previous code.
      label.clear();
    }
  }
  return codes;
}

// An empty file gives "" just as a missing one does, and DoorDocumentsDrift reports both as
// unreadable.
std::string ReadDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ExitCodeDrift(const std::vector<ExitCodeRow>& table, const DocumentExitCodes& document,
                                       bool codes_exactly) {
  std::vector<std::string> drift;
  std::map<std::string, bool> in_table;
  for (const ExitCodeRow& row : table) {
    const std::string label = WithoutBlanks(row.label);
    in_table[label] = true;
    const auto entry = document.find(label);
    if (entry == document.end()) {
      drift.push_back("code " + row.label + " is not listed");
      // A missing code gives one line, not a further one for each of its meanings.
      continue;
    }
    for (const ExitCodeMeaning& meaning : row.meanings) {
      // The meaning only has to occur somewhere in the entry, so "time limit" is found in "kit:
      // time limit; main.ans missing". It is normalised first because the entry already is.
      if (entry->second.find(Normalised(meaning.text)) == std::string::npos) {
        drift.push_back("code " + row.label + " does not say \"" + meaning.text + "\": " + entry->second);
      }
    }
  }
  if (codes_exactly) {
    // These lines follow those of the table, in the map's string order: "128+n" comes before "3".
    for (const auto& [label, text] : document) {
      if (!in_table.contains(label)) drift.push_back("code " + label + " is no code of the door: " + text);
    }
  }
  return drift;
}

std::vector<std::string> DoorDocumentsDrift(const DoorIdentity& door, const std::string& source_dir) {
  // The three readers share one signature, so a document is just a path, its reader and whether
  // extra codes count as drift.
  struct Document {
    std::string file;
    DocumentExitCodes (*read)(std::string_view);
    bool codes_exactly;
  };
  const std::string command(door.command);
  const Document documents[] = {
      {"README.md", ReadmeExitCodes, false},
      {"man/" + command + ".1", ManPageExitCodes, true},
      {"examples/door/" + command + ".hlp", HelpFileExitCodes, true},
  };
  const std::vector<ExitCodeRow> table = DoorExitCodes(door);
  std::vector<std::string> drift;
  for (const Document& document : documents) {
    const std::string text = ReadDocument(source_dir + "/" + document.file);
    if (text.empty()) {
      drift.push_back(document.file + ": cannot be read");
      // Comparing an empty text would only add a line for every code of the table.
      continue;
    }
    for (const std::string& line : ExitCodeDrift(table, document.read(text), document.codes_exactly)) {
      drift.push_back(document.file + ": " + line);
    }
  }
  return drift;
}

}  // namespace doorcommon::testing
