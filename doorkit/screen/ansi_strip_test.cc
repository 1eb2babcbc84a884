/*
 * Checks that StripAnsi drops escape sequences and keeps the text around them. Small tables of
 * input and expected output go through ExpectStrips and cover whole, broken and unterminated
 * sequences. Real screens are compared with what a regular expression leaves, and seeded random
 * bytes are held to properties instead of fixed answers: no ESC, SO or SI left, nothing added or
 * reordered, and no change on a second pass.
 */
#include "doorkit/screen/ansi_strip.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/screen/screen_file.h"
#include "doorkit/testing/real_screens.h"

namespace doorkit {
namespace {

using testing::ReadRealScreen;

struct Case {
  std::string in;
  std::string out;
};

// Uses EXPECT, so one failing row does not hide the rows after it; PrintToString keeps control
// bytes readable in the message.
void ExpectStrips(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(StripAnsi(c.in), c.out) << "input: " << ::testing::PrintToString(c.in);
  }
}

TEST(StripAnsi, ReferenceVectors) {
  // Some literals are split because a C++ hex escape takes in every hex digit after it: \x1B
  // followed directly by 7 would be read as one number, not as ESC and 7.
  ExpectStrips({
      {"A\x1B[1;31mB\x1B[0m", "AB"},
      {"\x1B[?7h\x1B[=7h\x1B[7h\x1B[?33hX", "X"},
      {"\x1B[2J\x1B[1;1HMenu", "Menu"},
      {"x\x1B[5Cy", "xy"},
      {"\x1B[MFT120O4CDE\x0Eok", "ok"},
      {"\x1B[2Mok", "ok"},
      {"\x1B"
       "7save\x1B"
       "8",
       "save"},
      {"\x1B]0;title\at", "t"},
      {"a\x1B[12\r\nb", "a\r\nb"},
      {"price \x9B", "price \x9B"},
      {"end\x1B", "end"},
  });
}

TEST(StripAnsi, Strings) {
  ExpectStrips({
      {"\x1BP1$r0m\x1B\\after", "after"},               // DCS to ST
      {"\x1B_SyncTERM:C;L\x1B\\x", "x"},                // APC to ST
      {"\x1B^note\az", "z"},                            // PM to BEL
      {"\x1BXany \xB0\xB1 text\x1B\\k", "k"},           // SOS may hold glyphs
      {"\x1B]0;lost end\xDB\xDB art", "\xDB\xDB art"},  // a glyph ends a command string
      {"\x1B]2;t\x1B[1mbold", "bold"},                  // a new escape ends it too
      {"\x1B]unterminated", ""},
  });
}

TEST(StripAnsi, EscapesWithIntermediatesAndBrokenOnes) {
  ExpectStrips({
      {"\x1B#8x", "x"},
      {"\x1B(Bx", "x"},
      {"\x1B[1 qx", "x"},       // an intermediate before the final
      {"a\x1B[1 2qb", "a2qb"},  // a parameter after an intermediate
      {"\x1B\x1B[1mX", "X"},    // ESC cut short by another ESC
      {"\x1B\rx", "\rx"},
      {"\x1B\xDBx", "\xDBx"},
      {"\x1B[1\xDBx", "\xDBx"},
      {"\x1B[31", ""},
      {"\x1B(", ""},
  });
}

TEST(StripAnsi, RunawaySequenceGivesBackTheRest) {
  // ESC and [ plus 62 digits fill the 64-byte limit, so the other 38 digits and the m come out as
  // text.
  const std::string runaway = "\x1B[" + std::string(100, '1') + "m";
  EXPECT_EQ(StripAnsi(runaway), runaway.substr(64));
}

TEST(StripAnsi, Music) {
  // In the last two rows the 0x0E is not the end of a music string; it goes because StripAnsi
  // drops SO in plain text too.
  ExpectStrips({
      {"\x1B[NT200L4ABC\x0E!", "!"},
      {"\x1B[|MF c d e.\x0Eok", "ok"},
      {"\x1B[M\x0Ex", "x"},
      {"\x1B[MFABC", "FABC"},      // no 0x0E: not music, only Delete Line goes
      {"\x1B[MFA!B\x0E", "FA!B"},  // a byte music never uses
      {"\x1B[3MFAB\x0E", "FAB"},   // Delete Line with a count
  });
}

TEST(StripAnsi, KeepsEveryByteOutsideSequencesButShiftOutAndIn) {
  ExpectStrips(
      {{"a\x0E"
        "b\x0F"
        "c",
        "abc"}});
  std::string plain;
  for (int b = 0; b < 256; ++b) {
    if (b != 0x1B && b != 0x0E && b != 0x0F) plain.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(StripAnsi(plain), plain);
}

TEST(StripAnsi, RealScreensLoseOnlyTheirSequences) {
  // The real screens hold control sequences only; a plain pattern for those
  // gives the expected text.
  const std::regex control_sequence("\x1B\\[[0-?]*[ -/]*[@-~]");
  const char* names[] = {
      "adv-xibalba1.ans", "x84-po-help.ans",    "adv-force9.ans",   "adv-tqw_ad.ans",
      "x84-main.ans",     "x84-main.asc",       "x84-jah-menu.ans", "adv-fluph2.ans",
      "x84-pwreset.asc",  "alove-bs-alove.ans", "x84-bjasc192.ans",
  };
  for (const char* name : names) {
    const std::string whole = ReadRealScreen(name);
    const std::string body(CutScreenFile(whole).body);
    const std::string plain = StripAnsi(body);
    EXPECT_EQ(plain.find('\x1B'), std::string::npos) << name;
    // The pattern knows neither SO and SI nor music nor other escapes, so a screen whose body held
    // them would differ here and need another source for its expected text.
    EXPECT_EQ(plain, std::regex_replace(body, control_sequence, "")) << name;
  }

  const std::string menu = ReadRealScreen("x84-main.asc");
  EXPECT_EQ(StripAnsi(menu), menu);
  const std::string password = ReadRealScreen("x84-pwreset.asc");
  const std::string password_body(CutScreenFile(password).body);
  EXPECT_EQ(StripAnsi(password_body), password_body);
  EXPECT_NE(StripAnsi(ReadRealScreen("x84-main.ans")).find("[ f ] file area"), std::string::npos);
}

// Takes the leftmost match for each character and searches on from just past it, so "aa" is not
// found in "ba": the second search starts at the end. An empty part passes.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

TEST(StripAnsi, RandomBytesNeverLeaveAnEscape) {
  // Bytes that drive the scanner into every state, plus any byte at all.
  const std::string alphabet = "\x1B\x1B\x1B[[]P_^X\\\a\x0E\x0F\r\n01;? #M|NFa~\x9B\xDB";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 200);
  // The upper bound is inclusive, so a pick can land one past the end, which stands for a byte
  // from the full range. ESC is listed three times to come up more often.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()));
  std::uniform_int_distribution<int> any_byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    for (int n = length(random); n > 0; --n) {
      const int k = pick(random);
      input.push_back(k == static_cast<int>(alphabet.size()) ? static_cast<char>(any_byte(random))
                                                             : alphabet[static_cast<std::size_t>(k)]);
    }
    const std::string plain = StripAnsi(input);
    ASSERT_EQ(plain.find_first_of("\x1B\x0E\x0F"), std::string::npos) << ::testing::PrintToString(input);
    ASSERT_TRUE(IsSubsequence(plain, input)) << ::testing::PrintToString(input);
    // Catches leftover bytes that would join into a new sequence once those between them are gone.
    ASSERT_EQ(StripAnsi(plain), plain) << ::testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace doorkit
