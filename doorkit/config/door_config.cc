// Parsing the door configuration file.
#include "doorkit/door_config.h"

#include <cctype>
#include <utility>

#include "doorkit/cp437.h"
#include "doorkit/dos_text.h"

namespace doorkit {
namespace {

struct KitKey {
  std::string_view text;
  // A pointer to member lets one loop fill whichever setting the matched key stands for.
  std::optional<std::string> KitSettings::*field;
};

// In the order the lines are tested. A line such as "COMPORT=H3F8" matches
// both port keys; each takes its own value.
constexpr KitKey kKitKeys[] = {
    {"BBSNAME=", &KitSettings::bbs_name},   {"SYSOPF=", &KitSettings::sysop_first},
    {"SYSOPL=", &KitSettings::sysop_last},  {"DOORFILE=", &KitSettings::door_file},
    {"MAXTIME=", &KitSettings::max_time},   {"KBTIME=", &KitSettings::kb_time},
    {"FOSSIL=", &KitSettings::fossil},      {"COMPORT=", &KitSettings::comport},
    {"COMPORT=H", &KitSettings::comport_h}, {"IRQ=", &KitSettings::irq},
    {"EXTRA=", &KitSettings::extra},        {"TELNET=", &KitSettings::telnet},
    {"CHARSET=", &KitSettings::charset},    {"COMMTYPE0=", &KitSettings::comm_type0},
};

// Each pass takes out one blank beside an equals sign and searches again, so "MAXTIME  = 30" needs
// three passes to become "MAXTIME=30". Tabs stay.
std::string RemoveBlanksNextToEquals(std::string line) {
  for (;;) {
    size_t at = line.find(" =");
    if (at == std::string::npos) at = line.find("= ");
    if (at == std::string::npos) return line;
    line.replace(at, 2, "=");
  }
}

std::string RemoveEvery(std::string line, std::string_view text) {
  for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at)) {
    line.erase(at, text.size());
  }
  return line;
}

}  // namespace

std::vector<std::string> ConfigFileLines(std::string_view file_text) {
  std::vector<std::string> lines = SplitDosLines(file_text);
  // Each line is changed in place (moved through, not copied): the
  // configuration is split at every start.
  for (std::string& line : lines) line = RemoveBlanksNextToEquals(std::move(line));
  return lines;
}

std::vector<std::string_view> KitKeyTexts() {
  std::vector<std::string_view> texts;
  for (const KitKey& key : kKitKeys) texts.push_back(key.text);
  return texts;
}

DoorConfig ParseDoorConfig(std::string_view file_text) {
  DoorConfig config;
  DosLines lines(file_text);
  for (std::string_view text; lines.Next(text);) {
    // A line without "=" is a comment: no key can start it, and taking out
    // blanks makes none. Only settings are copied.
    if (text.find('=') == std::string_view::npos) continue;
    std::string line = RemoveBlanksNextToEquals(std::string(text));
    bool kit_key = false;
    for (const KitKey& key : kKitKeys) {
      if (line.starts_with(key.text)) {
        // Repeats of the key go too, so "IRQ=IRQ=5" gives "5". The loop runs on after a match
        // because COMPORT=H3F8 must set comport to "H3F8" and comport_h to "3F8". A later line
        // with the same key overwrites the value.
        config.kit.*key.field = RemoveEvery(line, key.text);
        kit_key = true;
      }
    }
    // Kit keys match only in upper case at the very start, so "irq=5" lands here.
    if (!kit_key) config.stored_lines.push_back(std::move(line));
  }
  return config;
}

std::string LookUpConfigVar(const std::vector<std::string>& stored_lines, std::string_view name) {
  const std::string wanted = UpperCaseCp437(name) + "=";
  for (const std::string& line : stored_lines) {
    // The position found in the upper-cased copy cuts the original line, so upper-casing must keep
    // the length. The name may end a longer word: NODE also matches "MAINNODE=/bbs" and yields
    // "/bbs".
    size_t at = UpperCaseCp437(line).find(wanted);
    if (at != std::string::npos) return line.substr(at + wanted.size());
  }
  return "";
}

// With neither name set the result is a single blank, not an empty string.
std::string SysopName(const KitSettings& kit) {
  return UpperCaseCp437(kit.sysop_first.value_or("")) + " " + UpperCaseCp437(kit.sysop_last.value_or(""));
}

// Text after the digits is ignored, so "30 min" gives 30; a value with no digit where the number
// should start gives nullopt, as a missing one does.
std::optional<long> MinutesOf(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  size_t i = 0;
  while (i < value->size() && ((*value)[i] == ' ' || (*value)[i] == '\t')) ++i;
  bool negative = i < value->size() && (*value)[i] == '-';
  if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) ++i;
  if (i >= value->size() || !std::isdigit(static_cast<unsigned char>((*value)[i]))) return std::nullopt;
  long minutes = 0;
  for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i) {
    // Once the number reaches 10000000 further digits are read but dropped, so it cannot overflow
    // a long: "123456789" gives 12345678.
    if (minutes < 10000000) minutes = minutes * 10 + ((*value)[i] - '0');
  }
  return negative ? 0 : minutes;
}

}  // namespace doorkit
