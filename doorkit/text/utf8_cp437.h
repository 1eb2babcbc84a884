// CP437 and UTF-8 on a caller's line that speaks UTF-8 (a caller on SSH or a
// web terminal behind a board that does not translate). Output: every byte
// from 0x80 up goes out as the UTF-8 of its CP437 glyph; the ASCII range,
// with every control byte and so every escape sequence, stays as it is.
// Input: each UTF-8 character is taken as the CP437 byte it stands for,
// decoded across reads, so a character cut between two reads is whole.
#ifndef DOORKIT_UTF8_CP437_H_
#define DOORKIT_UTF8_CP437_H_

#include <string>
#include <string_view>

namespace doorkit {

// CP437 bytes as UTF-8 for the caller's terminal.
std::string Cp437ToUtf8(std::string_view cp437);

// The caller's UTF-8 keys as CP437 bytes, fed read by read. A character
// that CP437 lacks, or whose CP437 byte is a control code (a typed smiley
// is no ^A), is dropped. A byte that cannot start or continue a UTF-8
// character (a client sending CP437 after all) is taken as the CP437 byte
// it is, so nothing the caller types vanishes for being in the other set.
class Utf8ToCp437 {
 public:
  // Appends to `cp437` every character of `utf8` that is complete; the
  // start of a character cut off at the end is kept for the next call.
  void Feed(std::string_view utf8, std::string& cp437);

  // True when the start of a character is waiting for its rest.
  bool HasPartial() const { return !pending_.empty(); }

  // The bytes fed so far that were no UTF-8 and were taken as CP437, and
  // the first few of them: the sign of a caller whose terminal sends CP437.
  size_t invalid_bytes() const { return invalid_bytes_; }
  const std::string& first_invalid() const { return first_invalid_; }

 private:
  void Finish(std::string& cp437);
  void GiveBack(std::string& cp437);

  void CountInvalid(std::string_view bytes);

  std::string pending_;  // the lead byte and continuation bytes so far
  size_t expected_ = 0;  // the whole character's length
  size_t invalid_bytes_ = 0;
  std::string first_invalid_;  // at most kFirstInvalidKept bytes
  static constexpr size_t kFirstInvalidKept = 8;
};

}  // namespace doorkit

#endif  // DOORKIT_UTF8_CP437_H_
