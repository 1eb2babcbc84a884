// The colours and number form of Wrenfield's own texts.
#ifndef WRENFIELD_MENU_TEXT_H_
#define WRENFIELD_MENU_TEXT_H_

#include <cstdint>
#include <string>

#include "doorkit/door_kit.h"

namespace wrenfield {

inline int CountColour() { return doorkit::ColorAttr(14, 0); }    // yellow
inline int PromptColour() { return doorkit::ColorAttr(10, 0); }   // light green
inline int InputColour() { return doorkit::ColorAttr(15, 0); }    // bright white
inline int RefusalColour() { return doorkit::ColorAttr(12, 0); }  // light red
inline int SpacingColour() { return doorkit::ColorAttr(0, 0); }   // black

// A number as the texts show it: one blank before a value of 0 or more, the
// minus sign in that place for a negative one.
inline std::string NumberText(int64_t value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

}  // namespace wrenfield

#endif  // WRENFIELD_MENU_TEXT_H_
