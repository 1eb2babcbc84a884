// The names of the files a door directory holds for the doors beside the
// configuration and the kit's help and error files: the exclusion lists
// both doors read and the screens Wrenfield shows. The doors, their DEBUG
// report lines and wrnboard's installation check take the names from here.
#ifndef DOORCOMMON_DOOR_FILES_H_
#define DOORCOMMON_DOOR_FILES_H_

#include <string_view>

namespace doorcommon {

// The exclusion lists: user names and security levels to turn away (or,
// for Wrenmarsh, to leave alone).
inline constexpr std::string_view kExcludedNamesFile = "exclude.usr";
inline constexpr std::string_view kExcludedLevelsFile = "exclude.sec";
inline constexpr std::string_view kExclusionListFiles[] = {kExcludedNamesFile, kExcludedLevelsFile};

// A screen in its two forms: for a caller with ANSI graphics and for one
// without.
struct ScreenFiles {
  std::string_view ansi;
  std::string_view plain;

  constexpr std::string_view For(bool ansi_caller) const { return ansi_caller ? ansi : plain; }
};

inline constexpr ScreenFiles kMainScreen = {"main.ans", "main.asc"};           // Wrenfield's menu
inline constexpr ScreenFiles kBadUserScreen = {"baduser.ans", "baduser.asc"};  // a listed name
inline constexpr ScreenFiles kBadLevelScreen = {"badsec.ans", "badsec.asc"};   // a listed level
inline constexpr ScreenFiles kScreenFiles[] = {kMainScreen, kBadUserScreen, kBadLevelScreen};

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_FILES_H_
