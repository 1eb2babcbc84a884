/*
 * Tests both directions of the line conversion. Output is compared with fixed strings and, for
 * real screens, decoded by CodePoints, a decoder separate from the one under test. Input goes
 * through a Utf8ToCp437, which holds a cut character between Feed calls, so each case gets a fresh
 * one.
 */
#include "doorkit/text/utf8_cp437.h"

#include <gtest/gtest.h>

#include <vector>

#include "doorkit/cp437.h"
#include "doorkit/testing/real_screens.h"

namespace doorkit {
namespace {

using namespace std::string_literals;  // literals with NUL bytes in them

// The code points of `utf8`, or an empty vector when it is not valid UTF-8.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Checked before the continuation bytes are read, so the inner loop stays inside the string.
    if (length == 0 || i + length > utf8.size()) return {};
    // The mask keeps the lead byte's value bits: for E2 96 88 it is 0x0F, giving 0x2, then 0x96,
    // then 0x2588.
    char32_t point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

TEST(Utf8Cp437Test, OutputConvertsGlyphsAndKeepsControlsAndEscapes) {
  struct Case {
    const char* what;
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"ASCII stays", "Hello, 1-6!", "Hello, 1-6!"},
      {"box and shade characters", "\xc9\xcd\xbb\xb0\xb1\xb2\xdb", "╔═╗░▒▓█"},
      {"accented letters",
       "Caf\x82 \x81"
       "ber",
       "Café über"},
      {"0xFF is a no-break space", "\xff", "\xc2\xa0"},
      {"escape sequences stay", "\x1b[0;1;33;40m\xdb\x1b[2J\x1b[H", "\x1b[0;1;33;40m█\x1b[2J\x1b[H"},
      {"control bytes stay", "\r\n\x07\x08\x0c\t\0\x7f"s, "\r\n\x07\x08\x0c\t\0\x7f"s},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.what;
}

TEST(Utf8Cp437Test, EveryHighByteComesBackAsItself) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    Utf8ToCp437 keys;
    std::string cp437;
    keys.Feed(Cp437ToUtf8(std::string(1, static_cast<char>(byte))), cp437);
    EXPECT_EQ(cp437, std::string(1, static_cast<char>(byte))) << byte;
    EXPECT_FALSE(keys.HasPartial());
  }
}

TEST(Utf8Cp437Test, RealScreensBecomeValidUtf8WithTheirOwnGlyphs) {
  for (const char* name : {"x84-main.ans", "adv-fluph2.ans"}) {
    const std::string screen = testing::ReadRealScreen(name);
    ASSERT_FALSE(screen.empty()) << name;
    const std::vector<char32_t> points = CodePoints(Cp437ToUtf8(screen));
    // Stops the test on a mismatch, because the loop below indexes points by screen position.
    ASSERT_EQ(points.size(), screen.size()) << name << ": not valid UTF-8, or not one character a byte";
    for (size_t i = 0; i < screen.size(); ++i) {
      const auto byte = static_cast<unsigned char>(screen[i]);
      // Low bytes are expected unchanged, not as glyphs: 0x01 stays 0x01 and does not become
      // U+263A.
      const char32_t wanted = byte < 0x80 ? byte : Cp437ToUnicode(byte);
      ASSERT_EQ(points[i], wanted) << name << " at byte " << i;
    }
  }
}

TEST(Utf8Cp437Test, InputTakesEachCharacterAsItsCp437Byte) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string cp437;
  };
  // E0 80 AF decodes to 0x2F, too small for three bytes, so all three come back raw. In C3 'z' the
  // letter ends the wait: C3 is given back first, then 'z' follows as itself.
  const Case cases[] = {
      {"ASCII and Enter", {"Ada\r\n"}, "Ada\r\n"},
      {"accented letters", {"Zoë Méndez"}, "Zo\x89 M\x82ndez"},
      {"a character cut between reads", {"Zo\xc3", "\xab"}, "Zo\x89"},
      {"a three-byte character cut twice", {"\xe2", "\x96", "\x88!"}, "\xdb!"},
      {"escape sequences pass", {"\x1b[A\x1b[19~"}, "\x1b[A\x1b[19~"},
      {"a character CP437 lacks is dropped", {"a€b"}, "ab"},
      {"a picture glyph is no control key", {"a☺•b"}, "ab"},
      {"a four-byte character is dropped", {"a😀b"}, "ab"},
      {"CP437 bytes from a client that sends them anyway", {"Caf\x82"}, "Caf\x82"},
      {"a lead byte cut short by ASCII", {"\xc3z"}, "\xc3z"},
      {"an overlong form is given back as bytes", {"\xe0\x80\xaf"}, "\xe0\x80\xaf"},
  };
  for (const Case& c : cases) {
    Utf8ToCp437 keys;
    std::string cp437;
    // One converter takes all reads of a case, so a character split between them is joined.
    for (const std::string& read : c.reads) keys.Feed(read, cp437);
    EXPECT_EQ(cp437, c.cp437) << c.what;
    EXPECT_FALSE(keys.HasPartial()) << c.what;
  }
}

TEST(Utf8Cp437Test, TheStartOfACharacterWaitsForItsRest) {
  Utf8ToCp437 keys;
  std::string cp437;
  // E2 announces three bytes and only two are here, so they are held back while 'x' goes out at
  // once.
  keys.Feed("x\xe2\x95", cp437);
  EXPECT_EQ(cp437, "x");
  EXPECT_TRUE(keys.HasPartial());
  // Completes E2 95 90, which is U+2550, byte 0xCD in CP437.
  keys.Feed("\x90", cp437);
  EXPECT_EQ(cp437, "x\xcd");
}

}  // namespace
}  // namespace doorkit
