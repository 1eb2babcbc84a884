/*
 * Checks how a KeyDecoder turns a terminal's bytes into key strings. Most tests are tables whose
 * rows go through ExpectKeys to Decode, which feeds a fresh decoder chunk by chunk and takes the
 * finished keys after each one, so a row also fixes where the input was split. Where the state
 * between calls matters, a test drives a decoder by hand with Next and HasPartial. Two further
 * tests need no table of expected keys: they decode the same bytes under different splits and
 * require equal results.
 */
#include "doorkit/session/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace doorkit {
namespace {

using Keys = std::vector<std::string>;

// Feeds each chunk and takes the keys that are whole at once, as the kit does
// while bytes keep coming; after the last chunk nothing more follows.
Keys Decode(const std::vector<std::string>& chunks, bool utf8_input = false) {
  // A new decoder for each input, so a CR or half a sequence left by one row cannot change the
  // keys of the next.
  KeyDecoder decoder(utf8_input);
  Keys keys;
  for (const std::string& chunk : chunks) {
    decoder.Feed(chunk);
    while (auto key = decoder.Next(true)) keys.push_back(*key);
  }
  while (auto key = decoder.Next(false)) keys.push_back(*key);
  // The drain with Next(false) must settle whatever was unfinished, as keys or as nothing, and
  // leave no bytes behind.
  EXPECT_FALSE(decoder.HasPartial());
  return keys;
}

// A string_view does not turn into a std::string by itself, so the key lists need this. The view's
// length is kept, and with it the NUL that opens an extended key.
std::string K(std::string_view key) { return std::string(key); }

struct Case {
  // The split is part of the case: {"\r", "\n"} is two feeds with the keys taken in between,
  // {"\r\n"} is one.
  std::vector<std::string> chunks;
  Keys keys;
};

void ExpectKeys(const std::vector<Case>& cases, bool utf8_input = false) {
  for (const Case& c : cases) {
    // PrintToString escapes the control bytes, so the message names the failing row without
    // sending its sequences to the developer's terminal.
    EXPECT_EQ(Decode(c.chunks, utf8_input), c.keys) << testing::PrintToString(c.chunks);
  }
}

// A CR takes at most one LF or NUL with it, also across a split. So CR LF LF is two Enters, the
// second LF being a key of its own, and in CR x LF the x ends the CR's claim on the LF.
TEST(KeyDecoder, OrdinaryBytesEnterAndBackspace) {
  ExpectKeys({
      {{"ab1"}, {"a", "b", "1"}},
      {{"\x84\xDB"}, {"\x84", "\xDB"}},  // CP437 as it came
      {{"\t"}, {K(kTab)}},
      {{"\r"}, {K(kEnter)}},
      {{"\n"}, {K(kEnter)}},
      {{"\r\n"}, {K(kEnter)}},
      {{std::string("\r\0", 2)}, {K(kEnter)}},
      {{"\r", "\n"}, {K(kEnter)}},
      {{"\r", std::string(1, '\0')}, {K(kEnter)}},
      {{"\r\r"}, {K(kEnter), K(kEnter)}},
      {{"\n\n"}, {K(kEnter), K(kEnter)}},
      {{"\r\n\n"}, {K(kEnter), K(kEnter)}},
      {{"\rx\n"}, {K(kEnter), "x", K(kEnter)}},
      {{std::string(1, '\0')}, {std::string(1, '\0')}},  // NUL not after CR is a byte
      {{"\b\x7F"}, {K(kBackspace), K(kBackspace)}},
  });
}

// The modifiers are dropped: ESC [ 1 ; 5 A is the same Up as ESC [ A, and rxvt's endings ^, $ and
// @ read as ~ does.
TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  ExpectKeys({
      {{"\x1B[A\x1B[B\x1B[C\x1B[D"}, {K(kUpArrow), K(kDownArrow), K(kRightArrow), K(kLeftArrow)}},
      {{"\x1BOA\x1BOB\x1BOC\x1BOD"}, {K(kUpArrow), K(kDownArrow), K(kRightArrow), K(kLeftArrow)}},
      {{"\x1B[1;5A\x1B[1;2D\x1BO5C"}, {K(kUpArrow), K(kLeftArrow), K(kRightArrow)}},
      {{"\x1B[a\x1BOb"}, {K(kUpArrow), K(kDownArrow)}},  // rxvt Shift-Up, Ctrl-Down
      {{"\x1B[H\x1B[F\x1BOH\x1BOF\x1B[1;3H"}, {K(kHome), K(kEnd), K(kHome), K(kEnd), K(kHome)}},
      {{"\x1B[1~\x1B[4~\x1B[7~\x1B[8~"}, {K(kHome), K(kEnd), K(kHome), K(kEnd)}},
      {{"\x1B[2~\x1B[3~\x1B[5~\x1B[6~"}, {K(kInsert), K(kDelete), K(kPageUp), K(kPageDown)}},
      {{"\x1B[5;5~\x1B[6^\x1B[2$\x1B[3@"}, {K(kPageUp), K(kPageDown), K(kInsert), K(kDelete)}},
  });
}

// A parameter makes the difference for the letter forms: ESC [ 1 ; 2 P is F1, while a bare ESC [ P
// is an unknown key in the test further down.
TEST(KeyDecoder, FunctionKeysInEveryForm) {
  ExpectKeys({
      // xterm
      {{"\x1BOP\x1BOQ\x1BOR\x1BOS"}, {K(kF1), K(kF2), K(kF3), K(kF4)}},
      {{"\x1B[1;2P\x1B[1;5S\x1BO2Q"}, {K(kF1), K(kF4), K(kF2)}},
      // VT220 and rxvt
      {{"\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~"}, {K(kF1), K(kF2), K(kF3), K(kF4), K(kF5)}},
      {{"\x1B[17~\x1B[18~\x1B[20~\x1B[21~\x1B[23~\x1B[24~"}, {K(kF6), K(kF7), K(kF9), K(kF10), K(kF11), K(kF12)}},
      {{"\x1B[15;2~\x1B[24^"}, {K(kF5), K(kF12)}},
      // Linux console
      {{"\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E"}, {K(kF1), K(kF2), K(kF3), K(kF4), K(kF5)}},
  });
}

// Session::TakeKey ends the session when kF8 comes from the local keyboard, so a Shift or Ctrl F8
// read as the plain one would end it too.
TEST(KeyDecoder, OnlyThePlainF8IsF8) {
  // Every terminal here sends F8 as CSI 19 ~ (the Linux console too).
  ExpectKeys({
      {{"\x1B[19~"}, {K(kF8)}},
      {{"\x1B[19;1~"}, {K(kF8)}},  // modifier 1 means none
      {{"\x1B[19;2~"}, {K(kUnknownKey)}},
      {{"\x1B[19;5~"}, {K(kUnknownKey)}},
      {{"\x1B[19^"}, {K(kUnknownKey)}},
      {{"\x1B[19$"}, {K(kUnknownKey)}},
      {{"\x1B[1", "9~"}, {K(kF8)}},
  });
}

// One key for the whole sequence means that none of its bytes reach a door as typed text. In the
// last row 80 digits come in two feeds with the keys taken in between, and the rest of the
// sequence must still be swallowed up to its ~.
TEST(KeyDecoder, AnyOtherSequenceIsOneUnknownKey) {
  ExpectKeys({
      {{"\x1B[16~x"}, {K(kUnknownKey), "x"}},
      {{"\x1B[22~\x1B[99~"}, {K(kUnknownKey), K(kUnknownKey)}},
      {{"\x1B[?1;2c"}, {K(kUnknownKey)}},
      {{"\x1B[P"}, {K(kUnknownKey)}},       // Pause on the Linux console, not F1
      {{"\x1B[24;80R"}, {K(kUnknownKey)}},  // a cursor report, not F3
      {{"\x1B[Z"}, {K(kUnknownKey)}},
      {{"\x1B[2;3;4~"}, {K(kUnknownKey)}},
      {{"\x1B[5A"}, {K(kUnknownKey)}},
      {{"\x1BOj\x1BOM"}, {K(kUnknownKey), K(kUnknownKey)}},  // keypad keys
      {{"\x1Bx\x1B#8"}, {K(kUnknownKey), K(kUnknownKey)}},   // Alt-x, a DEC escape
      {{"\x1B[[Z"}, {K(kUnknownKey)}},
      // Cut short by a byte that cannot belong to it: that byte stays a key.
      {{"\x1B[1\r"}, {K(kUnknownKey), K(kEnter)}},
      {{"\x1B[1;\x1B[A"}, {K(kUnknownKey), K(kUpArrow)}},
      {{"\x1BO\x7F"}, {K(kUnknownKey), K(kBackspace)}},
      {{"\x1B[[\r"}, {K(kUnknownKey), K(kEnter)}},
      // Runaway parameters are one key, however long.
      {{"\x1B[" + std::string(100, '1') + "~z"}, {K(kUnknownKey), "z"}},
      {{"\x1B[" + std::string(40, '1'), std::string(40, '2'), "~z"}, {K(kUnknownKey), "z"}},
  });
}

// At the end of the input a bare ESC is the Escape key, but ESC with an introducer such as [, O or
// ( after it is an unknown key. A byte that cannot continue the ESC, such as CR or 0x84, leaves
// Escape and stays a key itself.
TEST(KeyDecoder, EscapeAloneOrUnfinished) {
  ExpectKeys({
      {{"\x1B"}, {K(kEscape)}},
      {{"a\x1B"}, {"a", K(kEscape)}},
      {{"\x1B\x1B[A"}, {K(kEscape), K(kUpArrow)}},
      {{"\x1B\r"}, {K(kEscape), K(kEnter)}},
      {{"\x1B\x84"}, {K(kEscape), "\x84"}},
      {{"\x1B["}, {K(kUnknownKey)}},
      {{"\x1B[1;5"}, {K(kUnknownKey)}},
      {{"\x1BO"}, {K(kUnknownKey)}},
      {{"\x1B[["}, {K(kUnknownKey)}},
      {{"\x1B("}, {K(kUnknownKey)}},
      {{"\x1B", "[", "A"}, {K(kUpArrow)}},
      {{"\x1B[", "[", "E"}, {K(kF5)}},
      {{"\x1BO", "S"}, {K(kF4)}},
  });
}

TEST(KeyDecoder, WaitsWhileMoreMayFollow) {
  KeyDecoder decoder;
  decoder.Feed("\x1B");
  // With true more bytes may follow, so the ESC may still open a sequence and is held back; false
  // settles it as Escape.
  EXPECT_EQ(decoder.Next(true), std::nullopt);
  EXPECT_TRUE(decoder.HasPartial());
  EXPECT_EQ(decoder.Next(false), K(kEscape));
  EXPECT_FALSE(decoder.HasPartial());

  // From here ESC [ 1, then ;2, then B arrive in three feeds and make one Down, its modifier
  // dropped.
  decoder.Feed("x\x1B[1");
  EXPECT_TRUE(decoder.HasPartial());  // behind the whole key "x"
  EXPECT_EQ(decoder.Next(true), "x");
  EXPECT_EQ(decoder.Next(true), std::nullopt);
  decoder.Feed(";2");
  EXPECT_EQ(decoder.Next(true), std::nullopt);
  decoder.Feed("B");
  // A finished sequence is not partial, even before Next has taken it.
  EXPECT_FALSE(decoder.HasPartial());
  EXPECT_EQ(decoder.Next(true), K(kDownArrow));
  EXPECT_EQ(decoder.Next(true), std::nullopt);

  // Enter is given without waiting for an LF, and the decoder remembers the CR even after
  // Next(false), so the late LF makes no second Enter.
  decoder.Feed("\r");
  EXPECT_EQ(decoder.Next(false), K(kEnter));
  decoder.Feed("\n");  // the LF of that CR LF, arriving late
  EXPECT_FALSE(decoder.HasPartial());
  EXPECT_EQ(decoder.Next(false), std::nullopt);
}

TEST(KeyDecoder, SplittingTheInputAnywhereGivesTheSameKeys) {
  const std::string inputs[] = {
      "a\x1B[A\r\nb\x1B[19~\x1BOP\x1B[[C\x1B[5;3~\x1B[16~\r\x7F",
      "\x1B[1;2P\x1B[2$\x1BO5D\n\r\x1B#8z",
  };
  for (const std::string& input : inputs) {
    const Keys whole = Decode({input});
    // Each cut leaves two parts that are not empty, and it falls inside sequences as well as
    // between them.
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      EXPECT_EQ(Decode({input.substr(0, cut), input.substr(cut)}), whole) << "cut at " << cut;
    }
    // The finest split: every prefix of a sequence is tried with Next(true) and must wait.
    std::vector<std::string> bytes;
    for (char c : input) bytes.emplace_back(1, c);
    EXPECT_EQ(Decode(bytes), whole);
  }
}

TEST(KeyDecoder, RandomBytesInRandomChunks) {
  // Bytes that start, continue or end sequences. ESC, [ and ; are repeated so that they are drawn
  // more often and make sequences likely.
  const std::string alphabet = "\x1B\x1B\x1B[[O;;1259~^$@ABDPSaj\r\n\b\x7F\xC3\xA4\xE2\x94\x80";
  // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 60);
  // The upper bound is included and lies one past the last index; that extra value stands for a
  // byte from the whole range.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()));
  std::uniform_int_distribution<int> any_byte(0, 255);
  std::uniform_int_distribution<int> chunk(1, 5);
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    for (int n = length(random); n > 0; --n) {
      const int k = pick(random);
      input.push_back(k == static_cast<int>(alphabet.size()) ? static_cast<char>(any_byte(random))
                                                             : alphabet[static_cast<std::size_t>(k)]);
    }
    std::vector<std::string> chunks;
    // A size is at least 1, so the loop ends, and substr cuts the last chunk short: 7 bytes with
    // sizes 5 and 4 give chunks of 5 and 2.
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t size = static_cast<std::size_t>(chunk(random));
      chunks.push_back(input.substr(at, size));
      at += size;
    }
    const bool utf8_input = round % 2 == 1;
    const Keys keys = Decode(chunks, utf8_input);
    ASSERT_EQ(keys, Decode({input}, utf8_input)) << testing::PrintToString(input);
    for (const std::string& key : keys) {
      // A key is one byte, or NUL and a code, which are the two forms KeyEventOf accepts. LF and
      // DEL must have become Enter and Backspace.
      ASSERT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0')) << testing::PrintToString(input);
      ASSERT_NE(key, "\n");
      ASSERT_NE(key, "\x7F");
    }
  }
}

// A character without a CP437 byte is dropped whole, while an invalid sequence comes through as
// its separate bytes. Literals such as "\xC3" "a" are split because the a would otherwise be read
// as another hex digit.
TEST(KeyDecoder, Utf8TerminalGivesCp437Bytes) {
  ExpectKeys(
      {
          {{"\xC3\xA4"}, {"\x84"}},  // a umlaut
          {{"\xC3", "\xA4"}, {"\x84"}},
          {{"\xE2\x94", "\x80"}, {"\xC4"}},  // box line
          {{"x\xE2\x82\xAC"
            "y"},
           {"x", "y"}},                        // the euro sign has no byte
          {{"\xF0\x9F\x98\x80!"}, {"!"}},      // nor has an emoji
          {{"\xE2\x99\xAA\xE2\x86\x90"}, {}},  // glyphs of CR and ESC do not act
          {{"\xC3"
            "a"},
           {"\xC3", "a"}},  // invalid: bytes as they are
          {{"\xA4"}, {"\xA4"}},
          {{"\xC0\x80"}, {"\xC0", "\x80"}},                          // overlong NUL
          {{"\xED\xA0\x80"}, {"\xED", "\xA0", "\x80"}},              // a surrogate
          {{"\xE0\x80\xAF"}, {"\xE0", "\x80", "\xAF"}},              // an overlong slash in three bytes
          {{"\xF4\x90\x80\x80"}, {"\xF4", "\x90", "\x80", "\x80"}},  // beyond U+10FFFF
          {{"\xE2\x94"}, {"\xE2", "\x94"}},                          // cut off at the end
          {{"\xC3\xA4\x1B[A"}, {"\x84", K(kUpArrow)}},
      },
      true);
  // Without the option the same bytes are CP437 already.
  ExpectKeys({{{"\xC3\xA4"}, {"\xC3", "\xA4"}}});

  // Two of the three bytes of a box line must wait; only Next(false) gives them up as raw bytes,
  // as the cut-off row above shows.
  KeyDecoder decoder(true);
  decoder.Feed("\xE2\x94");
  EXPECT_EQ(decoder.Next(true), std::nullopt);
  EXPECT_TRUE(decoder.HasPartial());
}

}  // namespace
}  // namespace doorkit
