/*
 * Checks the CP437 tables from both sides: a sample of bytes against their expected glyphs, then
 * all 256 bytes to Unicode and back.
 */
#include "doorkit/cp437.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(Cp437, GlyphsOfScreenBytes) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x15, "\u00A7"}, {0x41, "A"},      {0x7F, "\u2302"}, {0x84, "\u00E4"},
      {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFA, "\u00B7"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437GlyphUtf8(c.byte), c.utf8) << int(c.byte);
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  for (int b = 0; b < 256; ++b) {
    // Two bytes sharing a code point would fail here, as the reverse lookup can return only one.
    EXPECT_EQ(Cp437FromUnicode(Cp437ToUnicode(static_cast<unsigned char>(b))), b);
  }
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);  // the euro sign is not in the set
}

}  // namespace
}  // namespace doorkit
