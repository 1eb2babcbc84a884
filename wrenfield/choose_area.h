// Menu keys 2 and 3: choosing a file area or a message conference by number.
// A choice is taken only when the caller's security level reaches one of its
// two levels and, for a private one, when the caller's access entry grants
// it; a taken choice becomes the saved value in the user record and the
// current value in DOORS.TMP. The two keys share one dialogue and differ in
// the files, texts and operations of an AreaKind.
#ifndef WRENFIELD_CHOOSE_AREA_H_
#define WRENFIELD_CHOOSE_AREA_H_

#include <cstdint>
#include <string_view>

#include "doorcommon/area_files.h"
#include "wrenfield/door_session.h"

namespace wrenfield {

struct AreaKind {
  const doorcommon::AreaFiles* files;
  // The file-area count is kept as a signed 16-bit number, the conference
  // count as a 32-bit one; a count beyond what 16 bits hold is shown as
  // 32767, the last area a record number can name.
  bool count_is_16_bit;
  // Texts; a number goes after each of them.
  std::string_view count_suffix;
  std::string_view prompt;
  std::string_view level_refusal;
  std::string_view private_refusal_before;
  std::string_view private_refusal_after;
};

extern const AreaKind kFileAreas;
extern const AreaKind kConferences;

// The whole dialogue; returns to the main menu.
void ChooseArea(const DoorSession& session, const AreaKind& kind);

// The typed text as an area number, or -1 when it is no usable number
// (negative, or too large for 16 bits, so it never wraps to a small one).
int32_t TypedAreaNumber(std::string_view typed);

}  // namespace wrenfield

#endif  // WRENFIELD_CHOOSE_AREA_H_
