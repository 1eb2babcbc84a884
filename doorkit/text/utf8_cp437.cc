// Converting between the caller's UTF-8 and the door's CP437.
#include "doorkit/text/utf8_cp437.h"

#include <algorithm>

#include "doorkit/cp437.h"

namespace doorkit {
namespace {

// The length of a UTF-8 character from its lead byte; 0 for a byte that
// cannot lead one (a continuation byte, or one never used in UTF-8).
size_t LengthFromLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char32_t Decode(std::string_view character) {
  const auto byte = [&character](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
  switch (character.size()) {
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size() + cp437.size() / 2);
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += Cp437GlyphUtf8(byte);
    }
  }
  return utf8;
}

void Utf8ToCp437::Finish(std::string& cp437) {
  const char32_t code_point = Decode(pending_);
  // Overlong forms and surrogates are no characters: given back as bytes.
  const bool valid = !(pending_.size() == 3 && code_point < 0x800) &&
                     !(pending_.size() == 4 && (code_point < 0x10000 || code_point > 0x10FFFF)) &&
                     !(code_point >= 0xD800 && code_point <= 0xDFFF);
  if (!valid) {
    GiveBack(cp437);
    return;
  }
  const int byte = Cp437FromUnicode(code_point);
  if (byte >= 0x20 && byte != 0x7F) cp437 += static_cast<char>(byte);
  pending_.clear();
  expected_ = 0;
}

void Utf8ToCp437::CountInvalid(std::string_view bytes) {
  invalid_bytes_ += bytes.size();
  first_invalid_.append(bytes.substr(0, kFirstInvalidKept - std::min(kFirstInvalidKept, first_invalid_.size())));
}

void Utf8ToCp437::GiveBack(std::string& cp437) {
  CountInvalid(pending_);
  cp437 += pending_;
  pending_.clear();
  expected_ = 0;
}

void Utf8ToCp437::Feed(std::string_view utf8, std::string& cp437) {
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (!pending_.empty()) {
      if (IsContinuation(byte)) {
        pending_ += c;
        if (pending_.size() == expected_) Finish(cp437);
        continue;
      }
      GiveBack(cp437);  // cut short: the bytes were not UTF-8
    }
    if (byte < 0x80) {
      cp437 += c;
    } else if (const size_t length = LengthFromLead(byte); length > 0) {
      pending_ += c;
      expected_ = length;
    } else {
      CountInvalid(std::string_view(&c, 1));
      cp437 += c;
    }
  }
}

}  // namespace doorkit
