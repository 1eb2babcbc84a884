// The caller's keys by name: the strings GetKey and WaitKey return for
// Enter, Escape, the cursor keys and the function keys, and a key event a
// door can `switch` on instead of comparing strings.
#ifndef DOORKIT_KEYS_H_
#define DOORKIT_KEYS_H_

#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

// An extended key by its DOS scan code (the byte after the NUL). A scan
// code without a name here is kept as it came: static_cast it to read it.
enum class ExtendedKey : unsigned char {
  kUnknown = 0,  // a sequence the kit does not know
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
  kF11 = 133,
  kF12 = 134,
};

// One key as a value to switch on.
struct KeyEvent {
  enum class Kind {
    kCharacter,  // `character` is the CP437 byte (a letter, a digit, a control code)
    kEnter,      // CR, LF, CR LF and CR NUL from the line are all one Enter
    kBackspace,  // BS or DEL
    kTab,
    kEscape,    // ESC alone, not the start of a sequence
    kExtended,  // `extended` names the key
  };
  Kind kind = Kind::kCharacter;
  // The key's byte (CR for Enter, ESC for Escape); 0 for an extended key.
  char character = 0;
  // The character as Unicode (what the caller's keyboard typed, whichever
  // character set the line speaks); 0 for an extended key.
  char32_t unicode = 0;
  ExtendedKey extended = ExtendedKey::kUnknown;  // kExtended only
  bool operator==(const KeyEvent&) const = default;
};

// Keys as GetKey returns them. An ordinary key is its one CP437 byte; an
// extended key is a NUL followed by the key's DOS scan code (ExtendedKey
// above; KeyText gives its string). Terminals send extended keys as escape
// sequences (ESC [ A, ESC O P, ESC [ 1 5 ~ ...); the kit reads each sequence
// as one key, with or without Shift, Ctrl or Alt.
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\b";  // BS and DEL alike
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kEscape = "\x1B";

// The string GetKey and WaitKey return for an extended key: "\0" and its
// scan code, so `GetKey() == KeyText(ExtendedKey::kF1)` tests for F1.
std::string KeyText(ExtendedKey key);

// The event for a key as GetKey and WaitKey return it; nullopt for "" (no
// key) and for text that is not one key.
std::optional<KeyEvent> KeyEventOf(std::string_view key);

}  // namespace doorkit

#endif  // DOORKIT_KEYS_H_
