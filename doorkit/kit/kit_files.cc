// The kit's own files.
#include "doorkit/kit/kit_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "doorkit/config_lint.h"
#include "doorkit/door_kit.h"
#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"
#include "doorkit/kit_errors.h"
#include "doorkit/line/caller_terminal.h"
#include "doorkit/program.h"
#include "doorkit/program_names.h"
#include "doorkit/screen/screen_file.h"
#include "doorkit/session/session.h"

namespace doorkit {
namespace {

// Reads the kit's configuration, help and other named files, and builds the lines of the DEBUG
// report. Reads that must succeed go through ReadKitFile, which retries with pauses and then ends
// in the session's Fatal. ReadConfigFile leaves the path and raw text in the session, and
// DebugReport later scans that text again, so it has to run first. The report hook and the
// program's own keys live in function-local statics, so whatever a program registers must be set
// before the report is built.
std::function<std::vector<std::string>()>& DebugReportHook() {
  static std::function<std::vector<std::string>()> hook;
  return hook;
}

// The door's keys, copied: the door's texts need not outlive the call.
struct ConfigKeys {
  std::vector<std::string> texts;
  std::vector<std::string_view> views;  // into texts
};

ConfigKeys& ProgramKeys() {
  static ConfigKeys keys;
  return keys;
}

const std::vector<std::string_view>& ProgramConfigKeys() { return ProgramKeys().views; }

// What board sessions have noted in the error file about the caller's line
// (Session::NoteAboutLine), for a sysop who runs DEBUG afterwards: each kind
// of note (the setting it is about) once, with how often it was written and
// its last text.
std::vector<std::string> LineNotesReport() {
  std::string text;
  ReadOrdinaryFile(ErrorFileName, text);  // a file not there yet holds no notes
  struct Kind {
    std::string setting;
    std::string last;
    int count = 0;
  };
  std::vector<Kind> kinds;
  int total = 0;
  bool after_heading = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (after_heading && line.rfind("      * ", 0) == 0) {
      const std::string note = line.substr(8);
      const std::string setting = note.substr(0, note.find(','));
      auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.setting == setting; });
      if (kind == kinds.end()) kind = kinds.insert(kinds.end(), Kind{setting, "", 0});
      kind->last = note;
      ++kind->count;
      ++total;
    }
    after_heading = line == kLineNoteHeading;
  }
  if (total == 0) {
    return {"  Line notes ...... none in " + ErrorFileName +
            ": no board session has noted a setting that does not fit the caller's line or drop file"};
  }
  std::vector<std::string> lines = {"  Line notes ...... " + std::to_string(total) + " in " + ErrorFileName +
                                    " from board sessions; the last of each kind:"};
  for (const Kind& kind : kinds) lines.push_back("    " + std::to_string(kind.count) + " x " + kind.last);
  return lines;
}

}  // namespace

// A later call replaces the earlier hook, and an empty function turns it off, since DebugReport
// tests it before calling.
void SetDebugReportHook(std::function<std::vector<std::string>()> hook) { DebugReportHook() = std::move(hook); }

void SetProgramConfigKeys(std::span<const std::string_view> keys) {
  ConfigKeys& kept = ProgramKeys();
  kept.texts.assign(keys.begin(), keys.end());
  kept.views.assign(kept.texts.begin(), kept.texts.end());
}

std::string NotFoundDetail(const std::string& name) {
  const std::optional<std::string> not_a_file = NotAFile(PathForName(name));
  return "      * " + (not_a_file ? *not_a_file + "." : name + " file not found.");
}

std::string ReadKitFile(Session& session, const std::string& path, std::string_view part) {
  std::string contents;
  int error = ReadOrdinaryFile(path, contents);
  // A FIFO or a device put in the file's place since it was found will
  // not become a file by waiting: no retries.
  if (error == EISDIR || error == ENXIO) {
    const std::optional<std::string> not_a_file = NotAFile(path);
    session.Fatal(KitError::kFileRetriesSpent, part,
                  {"      * " + not_a_file.value_or(path + " is not a file") + ".",
                   "  Error#: " + std::to_string(error) + " (" + std::strerror(error) + ") reading " + path});
  }
  for (int retry = 0; error != 0 && retry < kReadRetries; ++retry) {
    session.PauseMs(kReadRetryPauseMs, part);
    error = ReadOrdinaryFile(path, contents);
  }
  if (error != 0) {
    session.Fatal(KitError::kFileRetriesSpent, part,
                  {"      * File sharing timeout error.",
                   "  Error#: " + std::to_string(error) + " (" + std::strerror(error) + ") reading " + path});
  }
  return contents;
}

std::optional<KitFile> ReadNamedKitFile(Session& session, const std::string& name, std::string_view part) {
  KitFile file{name, ""};
  if (!name.empty() && ReadOrdinaryFile(name, file.contents) == 0) return file;
  // Something there that is no file is told by its caller as what it is
  // (NotFoundDetail), never read.
  const std::optional<std::string> path = FindFile(name);
  if (!path) return std::nullopt;
  return KitFile{*path, ReadKitFile(session, *path, part)};
}

void ReadConfigFile(Session& session) {
  constexpr std::string_view kPart = "DoorInit SUB.";
  // A board names its node's file; LOCAL, NONE or DEBUG may name one too.
  if (session.command_line.mode == StartMode::kBoard || !session.command_line.config_file.empty()) {
    const std::string& name = session.command_line.config_file;
    std::optional<KitFile> file = ReadNamedKitFile(session, name, kPart);
    if (!file) session.Fatal(KitError::kConfigMissing, kPart, {NotFoundDetail(name)});
    session.config_path = std::move(file->path);
    session.config_text = std::move(file->contents);
  } else {
    const std::optional<std::string> path = FirstConfigFile(".");
    if (!path) session.Fatal(KitError::kConfigMissing, kPart, {"      * *.CFG file not found."});
    session.config_path = *path;
    session.config_text = ReadKitFile(session, *path, kPart);
  }
  // Saved as UTF-16, the file holds none of its keys as the kit reads them:
  // the caller would be asked for a name and the door would find no
  // setting, so the sysop is told what is wrong with the file instead.
  if (LooksLikeUtf16(session.config_text)) {
    session.Fatal(KitError::kNotPlainText, kPart, {"      * " + Utf16Refusal(session.config_path) + "."});
  }
}

void ShowHelpFile(Session& session) {
  const std::optional<std::string> path = FindFile(HelpFileName);
  if (!path) {
    session.Fatal(KitError::kHelpFileMissing, "DoorInit SUB.", {NotFoundDetail(HelpFileName)});
  }
  const std::string text = ReadKitFile(session, *path, "DoorInit SUB.");
  session.SendPaged(LoneLfToCrLf(CutScreenFile(text).body), "DoorInit SUB.");
  session.Send(CrLf + "Would you like to enter program in LOCAL mode? (y/N): N\b");
  const std::string key = session.WaitForKey(-1, "DoorInit SUB.").value_or("");
  if (key == "Y" || key == "y") {
    session.Send("Y" + CrLf);
    return;
  }
  session.Send(CrLf);
  session.End();
  EndProgram(0);
}

std::vector<std::string> DebugReport(const Session& session) {
  const KitSettings& kit = session.config.kit;
  // Keeps a missing setting apart from an empty one: the first shows as (not set), the second as a
  // pair of quotes.
  auto shown = [](const std::optional<std::string>& value) {
    return value ? "\"" + *value + "\"" : std::string("(not set)");
  };
  std::vector<std::string> lines = {
      "  DEBUG INFO",
      "  Program ......... " + ProgramName,
      "  Command line .... \"" + session.command_line.config_file + "\"",
      "  Config file ..... " + session.config_path,
      "  Mode ............ " + std::string(session.local ? "local" : "board"),
      "  Caller .......... " + session.caller_name,
      "  ANSI graphics ... " + std::string(session.ansi ? "yes" : "no"),
      "  Time limit ...... " + std::to_string(session.TimeLimitSeconds()) + " s",
      "  Keyboard limit .. " + std::to_string(session.KeyboardLimitMs() / 1000) + " s",
      "  BBSNAME= ........ " + shown(kit.bbs_name),
      "  SYSOPF= ......... " + shown(kit.sysop_first),
      "  SYSOPL= ......... " + shown(kit.sysop_last),
      "  DOORFILE= ....... " + shown(kit.door_file),
      "  MAXTIME= ........ " + shown(kit.max_time),
      "  KBTIME= ......... " + shown(kit.kb_time),
      "  FOSSIL= ......... " + shown(kit.fossil),
      "  COMPORT= ........ " + shown(kit.comport),
      "  COMPORT=H ....... " + shown(kit.comport_h),
      "  IRQ= ............ " + shown(kit.irq),
  };
  const std::vector<std::string> terminal = CallerTerminalReport(kit);
  lines.insert(lines.end(), terminal.begin(), terminal.end());
  // An empty DOORFILE= is treated like a missing one.
  if (!kit.door_file || kit.door_file->empty()) {
    lines.push_back(
        "  Drop file ....... none: without DOORFILE= a board session runs exactly as a local one, "
        "999 minutes for both limits (MAXTIME= and KBTIME= not applied)");
  }
  lines.insert(lines.end(), session.board_report.begin(), session.board_report.end());
  lines.push_back("  Stored lines .... " + std::to_string(session.config.stored_lines.size()));
  for (const std::string& line : session.config.stored_lines) lines.push_back("    " + line);
  // Lines that look like settings but set nothing, or not what they seem to.
  const std::vector<ConfigWarning> warnings = FindConfigNearMisses(session.config_text, ProgramConfigKeys());
  lines.push_back("  Warnings ........ " + std::to_string(warnings.size()));
  for (const ConfigWarning& warning : warnings) lines.push_back("    " + DescribeConfigWarning(warning));
  const std::vector<std::string> notes = LineNotesReport();
  lines.insert(lines.end(), notes.begin(), notes.end());
  // Called anew for each report, and last, so the door's own lines close it.
  if (const auto& hook = DebugReportHook()) {
    const std::vector<std::string> door_lines = hook();
    lines.insert(lines.end(), door_lines.begin(), door_lines.end());
  }
  return lines;
}

}  // namespace doorkit
