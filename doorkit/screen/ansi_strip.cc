// A byte-level scanner over the grammar of escape sequences; see ansi_strip.h.
// Each EndOf... function starts at an ESC and returns the index just past the
// bytes to drop. A sequence that breaks its grammar ends right before the
// offending byte, which is then read as text again.
#include "doorkit/screen/ansi_strip.h"

#include <cstddef>

#include "doorkit/screen/ansi_facts.h"

namespace doorkit {
namespace {

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kShiftOut = kMusicEnd;  // SO, which also ends a music string
constexpr unsigned char kShiftIn = 0x0F;

// Longest escape or control sequence, ESC and final byte included; real ones
// are a few bytes, so anything longer is garbage and its rest is text.
constexpr std::size_t kMaxSequenceBytes = 64;
// Strings legitimately run longer (titles, terminal-specific commands).
constexpr std::size_t kMaxStringBytes = 4096;

unsigned char ByteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool IsStringIntroducer(unsigned char b) { return b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X'; }

// Command strings hold only format effectors and printable ASCII; a CP437
// glyph or another control means the terminator was lost.
bool IsCommandStringByte(unsigned char b) { return (b >= 0x08 && b <= 0x0D) || (b >= 0x20 && b <= 0x7E); }

// Length of the music string at `from`, its 0x0E included, or 0 when the
// bytes there are not music.
std::size_t MusicLength(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size() && i - from <= kMaxMusicBytes; ++i) {
    const unsigned char b = ByteAt(text, i);
    if (b == kMusicEnd) return i - from + 1;
    if (!IsMusicByte(b)) return 0;
  }
  return 0;
}

// ESC [ parameters intermediates final.
std::size_t EndOfControlSequence(std::string_view text, std::size_t start) {
  bool has_parameters = false;
  bool has_intermediates = false;
  std::size_t i = start + 2;
  for (; i < text.size(); ++i) {
    if (i - start >= kMaxSequenceBytes) return i;
    const unsigned char b = ByteAt(text, i);
    if (IsParameter(b) && !has_intermediates) {
      has_parameters = true;
    } else if (IsIntermediate(b)) {
      has_intermediates = true;
    } else if (IsControlFinal(b)) {
      std::size_t end = i + 1;
      if (IntroducesMusic(b, has_parameters, has_intermediates)) end += MusicLength(text, end);
      return end;
    } else {
      return i;
    }
  }
  return i;
}

// ESC P / ] / _ / ^ / X, a body, then ST (ESC \) or BEL.
std::size_t EndOfString(std::string_view text, std::size_t start) {
  const bool any_byte_allowed = ByteAt(text, start + 1) == 'X';  // SOS carries any text
  std::size_t i = start + 2;
  for (; i < text.size(); ++i) {
    if (i - start >= kMaxStringBytes) return i;
    const unsigned char b = ByteAt(text, i);
    if (b == kBell) return i + 1;
    if (b == kEsc) {
      if (i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
      return i;  // a new escape cuts the string short
    }
    if (!any_byte_allowed && !IsCommandStringByte(b)) return i;
  }
  return i;
}

std::size_t EndOfEscape(std::string_view text, std::size_t start) {
  const std::size_t after_escape = start + 1;
  if (after_escape == text.size()) return after_escape;
  const unsigned char b = ByteAt(text, after_escape);
  if (b == '[') return EndOfControlSequence(text, start);
  if (IsStringIntroducer(b)) return EndOfString(text, start);
  if (!IsIntermediate(b) && !IsEscapeFinal(b)) return after_escape;  // only the ESC goes

  std::size_t i = after_escape;
  for (; i < text.size(); ++i) {
    if (i - start >= kMaxSequenceBytes) return i;
    const unsigned char c = ByteAt(text, i);
    if (IsEscapeFinal(c)) return i + 1;
    if (!IsIntermediate(c)) return i;
  }
  return i;
}

}  // namespace

std::string StripAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = ByteAt(text, i);
    if (b == kEsc) {
      i = EndOfEscape(text, i);
      continue;
    }
    if (b != kShiftOut && b != kShiftIn) out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace doorkit
