// The sixteen PC colours by name, for PrintText and ColorAttr (door_kit.h):
// a colour is its number, so PrintText(kYellow, 1, "Hello") shows yellow
// text, and Attribute(kWhite, kBlue) is white on blue.
#ifndef DOORKIT_COLOURS_H_
#define DOORKIT_COLOURS_H_

namespace doorkit {

// The colours in the PC's order. The first eight serve as backgrounds; the
// bright ones (8 to 15) as foregrounds only.
enum PcColour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The attribute's blink bit: Attribute(kRed, kBlack) | kBlink blinks.
inline constexpr int kBlink = 128;

// The attribute byte for a foreground and a background (background 0 to 7),
// as PrintText takes it: foreground + 16 x background.
constexpr int Attribute(PcColour foreground, PcColour background = kBlack) {
  return static_cast<int>(foreground) + 16 * (static_cast<int>(background) & 7);
}

}  // namespace doorkit

#endif  // DOORKIT_COLOURS_H_
