// Named keys: what real terminals send for each key (xterm, VT100/VT220,
// rxvt, the Linux console) read as the key's event, every named extended
// key's string, and the ordinary keys' kinds.
#include "doorkit/keys.h"

#include <gtest/gtest.h>

#include "doorkit/session/key_decoder.h"

namespace doorkit {
namespace {

using Kind = KeyEvent::Kind;

// The one key the terminal's bytes make, as an event.
std::optional<KeyEvent> EventOfBytes(const std::string& bytes, bool utf8 = false) {
  KeyDecoder decoder(utf8);
  decoder.Feed(bytes);
  // Nothing follows these bytes, so false settles a lone ESC as Escape at once.
  const std::optional<std::string> key = decoder.Next(false);
  // A second key would mean the bytes were taken apart, such as CR LF read as two Enters.
  EXPECT_FALSE(decoder.Next(false)) << testing::PrintToString(bytes);
  // No key at all becomes nullopt, which equals no expected event, so the caller's comparison
  // fails as well.
  return key ? KeyEventOf(*key) : std::nullopt;
}

// An extended key has no character, so both the CP437 byte and the Unicode value are expected to
// be 0.
KeyEvent Extended(ExtendedKey key) { return {Kind::kExtended, 0, 0, key}; }

// Runs the whole way from a terminal's bytes through the decoder to KeyEventOf. Different
// sequences for one key must give equal events, and an unrecognised one is still an event,
// kUnknown, rather than nullopt.
TEST(KeysTest, WhatTerminalsSendReadsAsTheNamedKey) {
  struct Case {
    // A C string is enough here because none of the sequences contains a NUL.
    const char* bytes;
    ExtendedKey key;
  };
  const Case cases[] = {
      {"\x1b[A", ExtendedKey::kUp},        {"\x1bOA", ExtendedKey::kUp},      {"\x1b[B", ExtendedKey::kDown},
      {"\x1b[D", ExtendedKey::kLeft},      {"\x1b[C", ExtendedKey::kRight},   {"\x1b[1;5C", ExtendedKey::kRight},
      {"\x1b[H", ExtendedKey::kHome},      {"\x1b[1~", ExtendedKey::kHome},   {"\x1bOH", ExtendedKey::kHome},
      {"\x1b[F", ExtendedKey::kEnd},       {"\x1b[4~", ExtendedKey::kEnd},    {"\x1b[5~", ExtendedKey::kPageUp},
      {"\x1b[6~", ExtendedKey::kPageDown}, {"\x1b[2~", ExtendedKey::kInsert}, {"\x1b[3~", ExtendedKey::kDelete},
      {"\x1bOP", ExtendedKey::kF1},        {"\x1b[11~", ExtendedKey::kF1},    {"\x1b[[A", ExtendedKey::kF1},
      {"\x1bOQ", ExtendedKey::kF2},        {"\x1bOR", ExtendedKey::kF3},      {"\x1bOS", ExtendedKey::kF4},
      {"\x1b[15~", ExtendedKey::kF5},      {"\x1b[17~", ExtendedKey::kF6},    {"\x1b[18~", ExtendedKey::kF7},
      {"\x1b[19~", ExtendedKey::kF8},      {"\x1b[20~", ExtendedKey::kF9},    {"\x1b[21~", ExtendedKey::kF10},
      {"\x1b[23~", ExtendedKey::kF11},     {"\x1b[24~", ExtendedKey::kF12},   {"\x1b[99~", ExtendedKey::kUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EventOfBytes(c.bytes), Extended(c.key)) << testing::PrintToString(std::string(c.bytes));
  }
}

// Holds the enum and the string constants together in both directions: KeyText puts the code
// behind a NUL, and KeyEventOf reads it back from the second byte. A key whose two values differ
// would reach a door under one name as a string and another as an event.
TEST(KeysTest, EachNamedKeysStringIsTheDecodersKey) {
  // The scan codes the kit's keys carry, and so what a door compares
  // GetKey's string with.
  const std::pair<ExtendedKey, std::string_view> keys[] = {
      {ExtendedKey::kUnknown, kUnknownKey},
      {ExtendedKey::kUp, kUpArrow},
      {ExtendedKey::kDown, kDownArrow},
      {ExtendedKey::kLeft, kLeftArrow},
      {ExtendedKey::kRight, kRightArrow},
      {ExtendedKey::kHome, kHome},
      {ExtendedKey::kEnd, kEnd},
      {ExtendedKey::kPageUp, kPageUp},
      {ExtendedKey::kPageDown, kPageDown},
      {ExtendedKey::kInsert, kInsert},
      {ExtendedKey::kDelete, kDelete},
      {ExtendedKey::kF1, kF1},
      {ExtendedKey::kF2, kF2},
      {ExtendedKey::kF3, kF3},
      {ExtendedKey::kF4, kF4},
      {ExtendedKey::kF5, kF5},
      {ExtendedKey::kF6, kF6},
      {ExtendedKey::kF7, kF7},
      {ExtendedKey::kF8, kF8},
      {ExtendedKey::kF9, kF9},
      {ExtendedKey::kF10, kF10},
      {ExtendedKey::kF11, kF11},
      {ExtendedKey::kF12, kF12},
  };
  // The code is printed as an int because an enum class has no stream output of its own.
  for (const auto& [key, text] : keys) {
    EXPECT_EQ(KeyText(key), text) << static_cast<int>(key);
    EXPECT_EQ(KeyEventOf(text), Extended(key)) << static_cast<int>(key);
  }
  // The scan codes door authors have met as numbers.
  EXPECT_EQ(static_cast<int>(ExtendedKey::kUp), 72);
  // Fixed as numbers, because a change made to both the enum and the strings would pass the loop
  // above. The function keys run in step: F2 is 60, F5 is 60 + 3 = 63 and F8 is 63 + 3 = 66.
  EXPECT_EQ(static_cast<int>(ExtendedKey::kF2), 60);
  EXPECT_EQ(static_cast<int>(ExtendedKey::kF5), 63);
  EXPECT_EQ(static_cast<int>(ExtendedKey::kF8), 66);
}

// The event carries the decoded key, not the raw byte: LF arrives as '\r' and DEL as '\b'. A
// control byte without a name, such as 0x01, stays a kCharacter whose Unicode value is the byte
// itself.
TEST(KeysTest, OrdinaryKeys) {
  struct Case {
    std::string bytes;
    // Chooses how the decoder reads bytes from 0x80 up: with true, C3 A9 is one character, and its
    // event equals that of the CP437 byte 0x82.
    bool utf8;
    KeyEvent event;
  };
  const Case cases[] = {
      {"a", false, {Kind::kCharacter, 'a', U'a', ExtendedKey::kUnknown}},
      {"\r\n", false, {Kind::kEnter, '\r', U'\r', ExtendedKey::kUnknown}},
      {"\n", false, {Kind::kEnter, '\r', U'\r', ExtendedKey::kUnknown}},
      {"\x7f", false, {Kind::kBackspace, '\b', U'\b', ExtendedKey::kUnknown}},
      {"\t", false, {Kind::kTab, '\t', U'\t', ExtendedKey::kUnknown}},
      {"\x1b", false, {Kind::kEscape, '\x1b', U'\x1b', ExtendedKey::kUnknown}},
      {"\x01", false, {Kind::kCharacter, '\x01', U'\x01', ExtendedKey::kUnknown}},
      // CP437 from the line, and UTF-8 from a UTF-8 caller: one character.
      {"\x82", false, {Kind::kCharacter, '\x82', U'\u00e9', ExtendedKey::kUnknown}},
      {"\xc3\xa9", true, {Kind::kCharacter, '\x82', U'\u00e9', ExtendedKey::kUnknown}},
  };
  for (const Case& c : cases) EXPECT_EQ(EventOfBytes(c.bytes, c.utf8), c.event) << testing::PrintToString(c.bytes);
  EXPECT_EQ(KeyEventOf(""), std::nullopt);
  // Two bytes are a key only when the first is NUL, so "ab" is refused.
  EXPECT_EQ(KeyEventOf("ab"), std::nullopt);
}

}  // namespace
}  // namespace doorkit
