// Facts of the ANSI-BBS byte stream that the screen emulation, the escape
// stripper, the key decoder and the colour output all rely on, stated once.
#ifndef DOORKIT_ANSI_FACTS_H_
#define DOORKIT_ANSI_FACTS_H_

#include <cstddef>

namespace doorkit {

// ESC, which starts every escape and control sequence.
inline constexpr unsigned char kEsc = 0x1B;

// The byte classes of the sequence grammar (ECMA-48): a control sequence is
// ESC [, parameter bytes, intermediate bytes and a final byte; an escape
// sequence is ESC, intermediate bytes and a final byte of its own range.
constexpr bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool IsControlFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool IsEscapeFinal(unsigned char b) { return b >= 0x30 && b <= 0x7E; }

// PC colour indexes (blue is 1, red 4) and ANSI colour numbers (30 + n,
// 40 + n; red is 1, blue 4) run in different orders; this table maps either
// way, being its own inverse.
inline constexpr int kAnsiColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "ANSI music": ESC [ M (only without parameters: ESC [ 2 M is a real Delete
// Line), ESC [ N or ESC [ | followed by music bytes and ended by 0x0E.
inline constexpr unsigned char kMusicEnd = 0x0E;  // shift out
// The longest music string looked for after its introducer; more music
// bytes than this mean it was not music after all.
inline constexpr std::size_t kMaxMusicBytes = 1024;

constexpr bool IntroducesMusic(unsigned char final_byte, bool has_parameters, bool has_intermediates) {
  if (has_intermediates) return false;
  if (final_byte == 'M') return !has_parameters;
  return final_byte == 'N' || final_byte == '|';
}

// Characters of the music language: notes, lengths, octaves, tempo and
// style commands in either case, digits and a few marks.
constexpr bool IsMusicByte(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return true;
  switch (byte | 0x20) {  // letters in either case
    case 'a':
    case 'b':
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'l':
    case 'm':
    case 'n':
    case 'o':
    case 'p':
    case 's':
    case 't': return true;
    default: break;
  }
  switch (byte) {
    case '.':
    case '-':
    case '+':
    case '#':
    case '<':
    case '>':
    case ' ': return true;
    default: return false;
  }
}

}  // namespace doorkit

#endif  // DOORKIT_ANSI_FACTS_H_
