// UTF-8 decoded and encoded: every length, the forms that are no UTF-8, and
// each code point encoded and decoded back to itself.
#include "doorkit/utf8.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

// Checks the UTF-8 functions against tables of bytes and code points. Whole texts are decoded
// first, then single points are encoded and decoded back, and last come the points without an
// encoding and the lead bytes alone. Each failure message names its row, by label or in hex, since
// the checks run in loops.
TEST(Utf8, DecodesEveryLengthAndRefusesWhatIsNoUtf8) {
  struct Case {
    const char* what;
    std::string text;
    // No value means the whole text is refused; an empty vector is the valid result for an empty
    // text.
    std::optional<std::vector<char32_t>> points;
  };
  const Case cases[] = {
      {"ASCII", "Ada", std::vector<char32_t>{U'A', U'd', U'a'}},
      {"the empty text", "", std::vector<char32_t>{}},
      {"two bytes", "\xC3\xA9", std::vector<char32_t>{0xE9}},
      {"three bytes", "\xE2\x94\x80", std::vector<char32_t>{0x2500}},
      {"four bytes", "\xF0\x9F\x90\xA6", std::vector<char32_t>{0x1F426}},
      {"the last code point", "\xF4\x8F\xBF\xBF", std::vector<char32_t>{0x10FFFF}},
      {"a CP437 byte", "Jos\x82", std::nullopt},
      {"an over-long slash", "\xC0\xAF", std::nullopt},
      {"an over-long three-byte form", "\xE0\x80\xAF", std::nullopt},
      {"an over-long four-byte form", "\xF0\x80\x80\xAF", std::nullopt},
      {"a surrogate", "\xED\xA0\x80", std::nullopt},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"a lead byte no UTF-8 uses", "\xF8\x88\x80\x80\x80", std::nullopt},
      {"a lone continuation byte", "\x80", std::nullopt},
      {"cut short", "\xE2\x94", std::nullopt},
      {"a continuation missing mid-text",
       "\xE2\x94"
       "A",
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.points) << c.what;
}

TEST(Utf8, EncodesEachCodePointInTheBytesThatDecodeBackToIt) {
  struct Case {
    char32_t point;
    std::string bytes;
  };
  // The rows sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000.
  const Case cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F426, "\xF0\x9F\x90\xA6"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeUtf8(c.point), c.bytes) << std::hex << static_cast<unsigned>(c.point);
    // Decoding the expected bytes, not the encoder's result, keeps the two checks independent.
    EXPECT_EQ(DecodeUtf8Character(c.bytes), c.point) << std::hex << static_cast<unsigned>(c.point);
  }
}

TEST(Utf8, EncodesWhatHasNoUtf8AsTheReplacementCharacter) {
  // The first and last surrogate, and the first value past Unicode.
  for (const char32_t point : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    EXPECT_EQ(EncodeUtf8(point), "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(point);
  }
}

TEST(Utf8, TellsTheLengthALeadByteAnnounces) {
  struct Case {
    unsigned char lead;
    std::size_t length;
  };
  // Both ends of each range, so a bound moved by one fails: 0xC1 gives 0 but 0xC2 gives 2, and
  // 0xF4 gives 4 but 0xF5 gives 0.
  const Case cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
                        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0}};
  // The unary plus makes the byte an int, so it prints as a number and not as a character.
  for (const Case& c : cases) EXPECT_EQ(Utf8LengthFromLead(c.lead), c.length) << std::hex << +c.lead;
}

}  // namespace
}  // namespace doorkit
