// Finding configuration lines that are nearly a kit or door key.
#include "doorkit/config_lint.h"

#include <algorithm>
#include <map>
#include <optional>

#include "doorkit/cp437.h"
#include "doorkit/door_config.h"
#include "doorkit/kit/edit_distance.h"
#include "doorkit/line/caller_terminal.h"

namespace doorkit {
namespace {

// Steps a name may be off and still be taken for a slip: one for a short
// key, where two would match unrelated words, two for a longer one.
size_t SlipAllowance(std::string_view key) { return key.size() <= 4 ? 1 : 2; }

bool IsQuoted(std::string_view value) { return !value.empty() && (value.front() == '"' || value.front() == '\''); }

bool EndsInBlank(std::string_view value) { return !value.empty() && (value.back() == ' ' || value.back() == '\t'); }

// What a missing kit setting does, where it is worse than a default.
std::string ConsequenceOfMissing(std::string_view key) {
  if (key == "DOORFILE") return " (without DOORFILE= a board session runs as a local one and asks for a name)";
  return "";
}

// The kit keys' names without "=", once each ("COMPORT=H" is COMPORT).
std::vector<std::string> KitKeyNames() {
  std::vector<std::string> names;
  for (std::string_view text : KitKeyTexts()) {
    std::string name(text.substr(0, text.find('=')));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

struct Slip {
  std::string key;
  bool program_key;
};

// The known key the name is a slip of, the closest first.
std::optional<Slip> SlipOf(const std::string& name, const std::vector<std::string>& kit_keys,
                           std::span<const std::string_view> program_keys) {
  std::optional<Slip> best;
  size_t best_distance = 0;
  auto consider = [&](std::string_view key, bool program_key) {
    const size_t allowance = SlipAllowance(key);
    const size_t distance = EditDistanceWithin(name, key, allowance);
    if (distance == 0 || distance > allowance) return;
    if (!best || distance < best_distance) {
      best = Slip{std::string(key), program_key};
      best_distance = distance;
    }
  };
  for (const std::string& key : kit_keys) consider(key, false);
  for (std::string_view key : program_keys) consider(key, true);
  return best;
}

}  // namespace

std::vector<ConfigWarning> FindConfigNearMisses(std::string_view file_text,
                                                std::span<const std::string_view> program_keys) {
  const std::vector<std::string> kit_keys = KitKeyNames();
  const std::vector<std::string_view> kit_texts = KitKeyTexts();
  std::map<std::string, int, std::less<>> first_line_of;  // door key -> the line the doors use
  std::vector<ConfigWarning> warnings;
  const std::vector<std::string> lines = ConfigFileLines(file_text);

  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const int number = static_cast<int>(index) + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    auto warn = [&](std::string_view key, std::string reason) {
      warnings.push_back({number, line, std::string(key), std::move(reason)});
    };

    // A kit setting: only its value can be wrong.
    const auto kit_text =
        std::find_if(kit_texts.begin(), kit_texts.end(), [&](std::string_view text) { return line.starts_with(text); });
    if (kit_text != kit_texts.end()) {
      const std::string key(kit_text->substr(0, kit_text->find('=')));
      if (IsQuoted(line.substr(equals + 1))) {
        warn(key, "the value is in quotes, and the kit keeps them as part of it; write " + key +
                      "= and the value without quotes");
      }
      continue;
    }

    const std::string_view written = std::string_view(line).substr(0, equals);
    const size_t first = written.find_first_not_of(" \t");
    const std::string_view bare = first == std::string_view::npos ? "" : written.substr(first);
    const bool indented = first != 0;
    const std::string name = UpperCaseCp437(bare);
    if (name.empty()) continue;

    // A door key: the doors take the first stored line holding it, anywhere
    // and in any case, and use its value as written.
    const std::string upper_line = UpperCaseCp437(line);
    bool door_key_line = false;
    for (std::string_view key : program_keys) {
      const size_t at = upper_line.find(std::string(key) + "=");
      if (at == std::string::npos) continue;
      door_key_line = true;
      const auto [seen, first_time] = first_line_of.try_emplace(std::string(key), number);
      const std::string value = line.substr(at + key.size() + 1);
      if (!first_time) {
        warn(key, "a second " + std::string(key) + "= line; the doors take the one on line " +
                      std::to_string(seen->second) + " and ignore this one");
      } else if (name != key) {
        warn(key, "the doors take " + std::string(key) + " from this line, where it is part of \"" + std::string(bare) +
                      "=\"; write " + std::string(key) + "= alone or remove the \"=\" from this line");
      } else if (IsQuoted(value)) {
        warn(key, "the value is in quotes, and the doors use it with them as a path; write " + std::string(key) +
                      "= and the directory without quotes");
      } else if (EndsInBlank(value)) {
        warn(key, "the value ends in blanks, which the doors keep as part of the path; remove them");
      }
      break;
    }
    if (door_key_line) continue;

    // A kit key the kit does not take: only capitals at the very start count.
    const auto kit_key = std::find(kit_keys.begin(), kit_keys.end(), name);
    if (kit_key != kit_keys.end()) {
      const std::string& key = *kit_key;
      const bool capitals = bare == key;
      const std::string how = capitals   ? "indented; the kit reads " + key + "= only at the very start of a line"
                              : indented ? "indented and not in capitals; the kit reads " + key +
                                               "= only at the very start of a line and in capitals"
                                         : "not in capitals; the kit reads " + key + "= only in capitals";
      warn(key, how + ", so this line sets nothing" + ConsequenceOfMissing(key) + "; write " + key +
                    "= at the start of the line");
      continue;
    }

    if (const std::optional<Slip> slip = SlipOf(name, kit_keys, program_keys)) {
      const std::string reader = slip->program_key ? "the doors look for " : "the kit's key is ";
      warn(slip->key, "\"" + std::string(bare) + "=\" is no key: " + reader + slip->key +
                          "=, so this line sets nothing" + (slip->program_key ? "" : ConsequenceOfMissing(slip->key)) +
                          "; write " + slip->key + "=");
    }
  }
  return warnings;
}

std::string DescribeConfigWarning(const ConfigWarning& warning) {
  return "line " + std::to_string(warning.line_number) + " \"" + warning.line + "\": " + warning.reason;
}

// The kit's own reading decides which values it takes; an unknown one means
// its default.
std::vector<UnknownTerminalValue> FindUnknownTerminalValues(const KitSettings& kit) {
  const CallerTerminal terminal = CallerTerminalOf(kit);
  std::vector<UnknownTerminalValue> unknown;
  if (terminal.telnet_unknown) {
    unknown.push_back(
        {"TELNET", *kit.telnet, "YES", "a socket the board hands over is taken to carry telnet", {"YES", "NO"}});
  }
  if (terminal.charset_unknown) {
    unknown.push_back(
        {"CHARSET", *kit.charset, "CP437", "the caller's terminal is taken to speak CP437", {"CP437", "UTF-8"}});
  }
  if (terminal.comm_type0_unknown) {
    unknown.push_back({"COMMTYPE0",
                       *kit.comm_type0,
                       "STDIO",
                       "a DOOR32.SYS of comm type 0 puts the caller on standard input and output",
                       {"STDIO", "SOCKET"}});
  }
  return unknown;
}

}  // namespace doorkit
