// UTF-8 read for the board's CP437 files.
#include "tools/utf8_text.h"

#include <gtest/gtest.h>

namespace boardtools {
namespace {

TEST(Utf8Text, TellsUtf8BeyondAsciiFromCp437AndAscii) {
  struct Case {
    std::string text;
    bool beyond_ascii;
  };
  const Case cases[] = {
      {"Ada Reed\r\n", false},             // ASCII is both
      {"Jos\xC3\xA9 Marsh\r\n", true},     // é as UTF-8
      {"Jos\x82 Marsh\r\n", false},        // é as CP437
      {"\xE2\x94\x80\xE2\x94\x80", true},  // box drawing
      {"\xC0\xAF", false},                 // an over-long form is no UTF-8
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xC3", false},                     // cut short
      {"\xF0\x9F\x90\xA6", true},          // beyond the basic plane
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8BeyondAscii(c.text), c.beyond_ascii) << c.text;
}

TEST(Utf8Text, ConvertsToCp437OrNamesTheCharacterWithoutAGlyph) {
  struct Case {
    std::string utf8;
    std::string cp437;
    std::optional<char32_t> no_glyph;
    bool malformed;
  };
  const Case cases[] = {
      {"Ada Reed", "Ada Reed", std::nullopt, false},
      {"Jos\xC3\xA9 Marsh", "Jos\x82 Marsh", std::nullopt, false},
      {"\xC3\x84rger \xC3\xB1", "\x8Erger \xA4", std::nullopt, false},
      {"caf\xC3\xA9 \xE2\x82\xAC", "", U'\u20AC', false},  // the euro sign came after CP437
      {"\xF0\x9F\x90\xA6", "", U'\U0001F426', false},
      {"Jos\x82", "", std::nullopt, true},  // already CP437: no UTF-8
  };
  for (const Case& c : cases) {
    const Cp437Text text = Utf8ToCp437(c.utf8);
    EXPECT_EQ(text.bytes, c.cp437) << c.utf8;
    EXPECT_EQ(text.no_glyph, c.no_glyph) << c.utf8;
    EXPECT_EQ(text.malformed, c.malformed) << c.utf8;
  }
  EXPECT_EQ(EncodeUtf8(U'\u20AC'), "\xE2\x82\xAC");
  EXPECT_EQ(EncodeUtf8(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(EncodeUtf8(U'\U0001F426'), "\xF0\x9F\x90\xA6");
  EXPECT_EQ(CodePointName(U'\u20AC'), "U+20AC");
  EXPECT_EQ(CodePointName(U'\U0001F426'), "U+1F426");
}

}  // namespace
}  // namespace boardtools
