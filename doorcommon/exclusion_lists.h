// The two exclusion lists of a door: user names (exclude.usr, 20 slots) and
// security levels (exclude.sec, 10 slots), one a line; a line ends at CR LF,
// CR or LF, so a list edited on Linux bans as one written on DOS does.
#ifndef DOORCOMMON_EXCLUSION_LISTS_H_
#define DOORCOMMON_EXCLUSION_LISTS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doorcommon {

inline constexpr size_t kNameSlots = 20;
inline constexpr size_t kLevelSlots = 10;

struct NameList {
  std::array<std::string, kNameSlots> slots;
  // Byte for byte: case and blanks count.
  bool Contains(std::string_view user_name) const;
};

struct LevelSlot {
  std::string text;
  // The numeric reading of the text; nullopt when it does not fit 16 bits,
  // so a level such as 70000 never matches the level it would wrap to.
  std::optional<int16_t> level;
};

struct LevelList {
  std::array<LevelSlot, kLevelSlots> slots;
  bool Contains(int16_t security_level) const;
};

NameList NameListFromText(std::string_view text);
LevelList LevelListFromText(std::string_view text);

// Load the files; a file that exists but cannot be read stops the program
// with a run-time error naming it.
NameList LoadNameList(std::string_view file_name);
LevelList LoadLevelList(std::string_view file_name);

}  // namespace doorcommon

#endif  // DOORCOMMON_EXCLUSION_LISTS_H_
