// Turning the bytes that come from the local keyboard or the caller's line
// into keys. Terminals send extended keys (arrows, function keys) as escape
// sequences; each of those reads as one key with its DOS scan code, so a
// program never sees the stray bytes of a sequence.
#ifndef DOORKIT_KEY_DECODER_H_
#define DOORKIT_KEY_DECODER_H_

#include <optional>
#include <string>
#include <string_view>

#include "doorkit/keys.h"

namespace doorkit {

// Keys as Next returns them: Enter, Backspace, Tab and Escape as in
// doorkit/keys.h, and each extended key as NUL and its scan code, whose
// names door authors see as ExtendedKey.
inline constexpr std::string_view kUnknownKey{"\0\0", 2};  // an extended key without a name
inline constexpr std::string_view kUpArrow{"\0H", 2};
inline constexpr std::string_view kDownArrow{"\0P", 2};
inline constexpr std::string_view kLeftArrow{"\0K", 2};
inline constexpr std::string_view kRightArrow{"\0M", 2};
inline constexpr std::string_view kHome{"\0G", 2};
inline constexpr std::string_view kEnd{"\0O", 2};
inline constexpr std::string_view kPageUp{"\0I", 2};
inline constexpr std::string_view kPageDown{"\0Q", 2};
inline constexpr std::string_view kInsert{"\0R", 2};
inline constexpr std::string_view kDelete{"\0S", 2};
inline constexpr std::string_view kF1{"\0;", 2};
inline constexpr std::string_view kF2{"\0<", 2};
inline constexpr std::string_view kF3{"\0=", 2};
inline constexpr std::string_view kF4{"\0>", 2};
inline constexpr std::string_view kF5{"\0?", 2};
inline constexpr std::string_view kF6{"\0@", 2};
inline constexpr std::string_view kF7{"\0A", 2};
inline constexpr std::string_view kF8{"\0B", 2};
inline constexpr std::string_view kF9{"\0C", 2};
inline constexpr std::string_view kF10{"\0D", 2};
inline constexpr std::string_view kF11{"\0\x85", 2};
inline constexpr std::string_view kF12{"\0\x86", 2};

// Collects input bytes and hands them back one whole key at a time.
//
// Enter comes as CR, LF, CR LF or CR NUL and always reads as one kEnter;
// BS and DEL both read as kBackspace. Arrows, Home/End, Insert/Delete,
// PgUp/PgDn and F1-F12 are understood in their xterm, VT220, rxvt and Linux
// console forms, with or without modifiers (Shift, Ctrl, Alt give the plain
// key; a modified F8 gives kUnknownKey, so only the plain key can act as F8).
// Any other escape sequence, and one cut short by a stray byte, is a single
// kUnknownKey.
//
// A key may arrive split over several Feed calls. ESC alone is both the
// Escape key and the start of a sequence: while only the start of a sequence
// is pending, Next(true) returns nothing and the caller should wait briefly
// for the rest; Next(false) then settles it, as kEscape for a lone ESC and
// kUnknownKey for an unfinished sequence.
class KeyDecoder {
 public:
  // utf8_input: the bytes come from a UTF-8 terminal. Each UTF-8 character
  // then reads as its CP437 byte; a character that CP437 lacks, or whose
  // CP437 byte is a control code, is dropped; bytes that are not valid UTF-8
  // read one by one as they are.
  explicit KeyDecoder(bool utf8_input = false);

  void Feed(std::string_view bytes);

  // The next whole key, or nullopt when no whole key is pending.
  // more_may_follow: the rest of an unfinished key may still be on its way.
  std::optional<std::string> Next(bool more_may_follow);

  // True when, after the whole keys pending, the bytes left start a key
  // that is not finished yet.
  bool HasPartial() const;

 private:
  bool utf8_input_;
  std::string pending_;
  // The last key was a CR, so an LF or NUL right after it is part of it.
  bool after_carriage_return_ = false;
  // A sequence ran over the length limit; its remaining bytes are dropped.
  bool skipping_long_sequence_ = false;
};

}  // namespace doorkit

#endif  // DOORKIT_KEY_DECODER_H_
