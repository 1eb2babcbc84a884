// UTF-8, the coding of a caller's or a sysop's terminal and of Linux
// editors, coded once for the kit and its tools: the length a lead byte
// announces, one character decoded with every form that is no UTF-8 refused
// (over-long forms, surrogates, points beyond Unicode), a whole text decoded,
// and a code point encoded in up to four bytes.
#ifndef DOORKIT_UTF8_H_
#define DOORKIT_UTF8_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

// The length of the UTF-8 character a lead byte starts (2 to 4); 1 for
// ASCII; 0 for a byte that cannot lead one (a continuation byte, or one
// that only an over-long form or a point beyond Unicode would start).
std::size_t Utf8LengthFromLead(unsigned char lead);

// Whether the byte continues a character (10xxxxxx) rather than leading one.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of one whole UTF-8 character (its lead and every
// continuation byte); nullopt when the bytes are no UTF-8 character.
std::optional<char32_t> DecodeUtf8Character(std::string_view character);

// The code points of a text that is well-formed UTF-8; nullopt for any
// other text (a CP437 file with bytes above 127 is seldom well-formed).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

// The UTF-8 bytes of one code point: one to four of them. A surrogate or a
// point beyond U+10FFFF has no UTF-8 and gives U+FFFD, the replacement
// character, so the result is always well-formed.
std::string EncodeUtf8(char32_t code_point);

}  // namespace doorkit

#endif  // DOORKIT_UTF8_H_
