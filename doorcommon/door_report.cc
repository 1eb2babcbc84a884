// The doors' lines of the DEBUG report.
#include "doorcommon/door_report.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "doorcommon/door_files.h"
#include "doorcommon/exclusion_lists.h"
#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"

namespace doorcommon {
namespace {

// Turns a fixed table of lists into report lines, one per entry and in table order. For each entry
// the file is found, read and split with the line ends and slot limit that the list loader uses,
// so the counts match what a door would hold. A missing or unreadable file becomes the text of its
// line instead of an error, so the other list is still reported.
struct ListFile {
  std::string_view name;
  size_t slots;
  const char* what;  // what a slot holds
};

constexpr ListFile kLists[] = {{kExcludedNamesFile, kNameSlots, "names"}, {kExcludedLevelsFile, kLevelSlots, "levels"}};

std::string Describe(const ListFile& list) {
  const std::string head = "  Exclusion list .. " + std::string(list.name);
  const std::optional<std::string> path = doorkit::FindFile(std::string(list.name));
  if (!path) return head + ": not found, so the door would end with its error for it";
  std::string text;
  if (const int error = doorkit::ReadOrdinaryFile(*path, text); error != 0) {
    return head + " (" + *path + "): cannot be read: " + std::strerror(error);
  }
  // The limit stops the split at the last slot: twelve lines in a ten-slot list count as 10.
  // ReadDosLines would pad a short file to full length and hide how many lines it has.
  const std::vector<std::string> lines = doorkit::SplitDosLines(text, doorkit::LineEnds::kCrOrLf, list.slots);
  const size_t filled = lines.size();
  // An empty line still takes a slot, so three lines with a blank one between give 3 filled and 2
  // not empty.
  const size_t not_empty = static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }));
  return head + " (" + *path + "): " + std::to_string(filled) + " of " + std::to_string(list.slots) +
         " slots filled, " + std::to_string(not_empty) + " " + list.what + " not empty";
}

}  // namespace

size_t ListLineCount(std::string_view text) { return doorkit::SplitDosLines(text).size(); }

std::vector<std::string> ExclusionListsReport() {
  std::vector<std::string> lines;
  for (const ListFile& list : kLists) lines.push_back(Describe(list));
  return lines;
}

}  // namespace doorcommon
