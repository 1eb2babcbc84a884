// The doors' lines of the DEBUG report.
#include "doorcommon/door_report.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "doorcommon/dos_text.h"
#include "doorcommon/exclusion_lists.h"
#include "doorkit/file_names.h"

namespace doorcommon {
namespace {

struct ListFile {
  const char* name;
  size_t slots;
  const char* what;  // what a slot holds
};

constexpr ListFile kLists[] = {{"exclude.usr", kNameSlots, "names"}, {"exclude.sec", kLevelSlots, "levels"}};

std::string Describe(const ListFile& list) {
  const std::string head = std::string("  Exclusion list .. ") + list.name;
  const std::optional<std::string> path = doorkit::FindFile(list.name);
  if (!path) return head + ": not found, so the door would end with its error for it";
  std::string text;
  if (const int error = doorkit::ReadWholeFile(*path, text); error != 0) {
    return head + " (" + *path + "): cannot be read: " + std::strerror(error);
  }
  const size_t filled = std::min(ListLineCount(text), list.slots);
  const std::vector<std::string> lines = ReadDosLines(text, filled);
  const size_t not_empty = static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }));
  return head + " (" + *path + "): " + std::to_string(filled) + " of " + std::to_string(list.slots) +
         " slots filled, " + std::to_string(not_empty) + " " + list.what + " not empty";
}

}  // namespace

size_t ListLineCount(std::string_view text) {
  const size_t end = std::min(text.find('\x1a'), text.size());
  size_t lines = 0;
  bool open_line = false;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
      ++lines;
      open_line = false;
    } else {
      open_line = true;
    }
  }
  return lines + (open_line ? 1 : 0);
}

std::vector<std::string> ExclusionListsReport() {
  std::vector<std::string> lines;
  for (const ListFile& list : kLists) lines.push_back(Describe(list));
  return lines;
}

}  // namespace doorcommon
