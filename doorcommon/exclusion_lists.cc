// Reading the exclusion lists.
#include "doorcommon/exclusion_lists.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "doorcommon/dos_text.h"
#include "doorcommon/numeric_reading.h"
#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"

namespace doorcommon {
namespace {

// Reads a list file whole, splits it into exactly as many lines as the list has slots, and answers
// lookups by a linear search. Each loader is the file read followed by the matching FromText
// function, which needs no file. Failures to read are thrown before a list exists, so a caller
// never gets a partly filled one.
std::string ReadListFile(const std::string& file_name) {
  std::string path = file_name;
  std::string text;
  int error = doorkit::ReadOrdinaryFile(path, text);
  // Only a missing exact name leads to the second lookup; any other error is reported for the
  // exact name itself.
  if (error == ENOENT) {
    path = doorkit::PathForName(file_name);
    error = doorkit::ReadOrdinaryFile(path, text);
  }
  if (error == EISDIR || error == ENXIO) {
    if (const std::optional<std::string> not_a_file = doorkit::NotAFile(path)) throw std::runtime_error(*not_a_file);
  }
  if (error != 0) {
    throw std::runtime_error("cannot read " + path + ": " + std::strerror(error));
  }
  // Saved as UTF-16, no line of the list would match any caller: a ban
  // list that bans nobody. The sysop is told to save it as plain text.
  if (doorkit::LooksLikeUtf16(text)) {
    throw std::runtime_error(doorkit::Utf16Refusal(path));
  }
  return text;
}

}  // namespace

bool NameList::Contains(std::string_view user_name) const {
  for (const std::string& slot : slots) {
    if (slot == user_name) return true;
  }
  return false;
}

bool LevelList::Contains(int16_t security_level) const {
  for (const LevelSlot& slot : slots) {
    // An empty optional equals no number, so a slot whose level did not fit is passed over.
    if (slot.level == security_level) return true;
  }
  return false;
}

NameList NameListFromText(std::string_view text) {
  NameList list;
  const std::vector<std::string> lines = ReadDosLines(text, kNameSlots);
  for (size_t i = 0; i < kNameSlots; ++i) list.slots[i] = lines[i];
  return list;
}

LevelList LevelListFromText(std::string_view text) {
  LevelList list;
  const std::vector<std::string> lines = ReadDosLines(text, kLevelSlots);
  for (size_t i = 0; i < kLevelSlots; ++i) {
    // "2.5" is stored as level 2 and "70000" as nullopt. An empty line reads as 0, so a list with
    // fewer than ten lines also excludes level 0.
    list.slots[i] = {lines[i], AsInt16(NumericReading(lines[i]))};
  }
  return list;
}

NameList LoadNameList(std::string_view file_name) { return NameListFromText(ReadListFile(std::string(file_name))); }

LevelList LoadLevelList(std::string_view file_name) { return LevelListFromText(ReadListFile(std::string(file_name))); }

}  // namespace doorcommon
