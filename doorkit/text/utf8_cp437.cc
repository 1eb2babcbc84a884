// Converting between the caller's UTF-8 and the door's CP437.
#include "doorkit/text/utf8_cp437.h"

#include <algorithm>

#include "doorkit/cp437.h"
#include "doorkit/utf8.h"

namespace doorkit {

// Translates a caller's line both ways. Output is mapped byte by byte without state; input gathers
// in pending_ until expected_ bytes are there, when Finish converts them, while GiveBack returns
// bytes that form no character unchanged. An empty pending_ means no character is under way, so
// both clear it.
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
  // Over-long forms, surrogates and points beyond Unicode are no
  // characters: given back as bytes.
  const std::optional<char32_t> code_point = DecodeUtf8Character(pending_);
  if (!code_point) {
    GiveBack(cp437);
    return;
  }
  const int byte = Cp437FromUnicode(*code_point);
  if (byte >= 0x20 && byte != 0x7F) cp437 += static_cast<char>(byte);
  pending_.clear();
  expected_ = 0;
}

void Utf8ToCp437::CountInvalid(std::string_view bytes) {
  invalid_bytes_ += bytes.size();
  // With 6 bytes kept and 3 new ones, 2 are added; once 8 are kept, none.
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
      if (IsUtf8Continuation(byte)) {
        pending_ += c;
        if (pending_.size() == expected_) Finish(cp437);
        continue;
      }
      // The current byte is not used up: after E2 94, an 'A' gives back both bytes and is then
      // handled afresh below.
      GiveBack(cp437);  // cut short: the bytes were not UTF-8
    }
    if (byte < 0x80) {
      cp437 += c;
    } else if (const size_t length = Utf8LengthFromLead(byte); length > 1) {
      pending_ += c;
      expected_ = length;
    } else {
      // A stray continuation byte or an impossible lead.
      CountInvalid(std::string_view(&c, 1));
      cp437 += c;
    }
  }
}

}  // namespace doorkit
