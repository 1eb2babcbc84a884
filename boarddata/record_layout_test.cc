// The encoding rules of record fields, on a buffer of a small layout.
#include "boarddata/record_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace boarddata {
namespace {

// These rows all start at offset 0, so the tests' buffers need be no longer than the one field or
// family they hold.
constexpr Field kText5{"Text", 0, 5, Kind::kText, Empty::kNulThenSpaces};
constexpr Field kText41{"Name", 0, 41, Kind::kText, Empty::kNulThenSpaces};
// Three items of four bytes, 12 bytes in all.
constexpr Field kList = Field{"List", 0, 4, Kind::kText, Empty::kNulThenSpaces}.Repeated(3);
constexpr Field kSwitch = Field{"Switch", 0, 2, Kind::kInt16, Empty::kZero}.Accepting(0, 1);
constexpr Field kFlags = Field{"Flags", 0, 1, Kind::kFlagByte, Empty::kZero}.WithBits({"A", "B"});
constexpr Field kMap{"Networks", 0, 2, Kind::kMembership, Empty::kZero};

// Within this unnamed namespace the name hides the header's span alias Bytes; the vectors it
// returns convert to spans when passed to the accessors.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TextGetter, TrimsTrailingSpacesAndNulsThenLeadingSpaces) {
  struct Case {
    std::string_view stored;
    std::string want;
  };
  // Values with a NUL carry their length, because a plain literal would end at the first NUL. In "
  // \0 A " the last space goes first, then the one leading space; the NUL stops the trimming and
  // three bytes remain.
  const Case cases[] = {
      {std::string_view("ABC\0 ", 5), "ABC"},
      {std::string_view("  AB ", 5), "AB"},
      {std::string_view(" AB\0\0", 5), "AB"},
      {std::string_view("A\0B  ", 5), std::string("A\0B", 3)},  // an inner NUL does not end it
      {std::string_view(" \0 A ", 5), std::string("\0 A", 3)},  // only spaces lead off
      {std::string_view("\0 \0 \0", 5), ""},
      {"     ", ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> record = Bytes(c.stored);
    EXPECT_EQ(GetText(record, kText5), c.want) << testing::PrintToString(c.stored);
  }
}

// The end of the text by its plain definition: one past its last byte that
// is neither a space nor a NUL.
size_t PlainTextLength(std::string_view item) {
  // The explicit length 2 keeps the NUL in the search set.
  const size_t last = item.find_last_not_of(std::string_view(" \0", 2));
  return last == std::string_view::npos ? 0 : last + 1;
}

TEST(TextLength, IsOnePastTheLastByteThatIsNeitherSpaceNorNul) {
  // Every item of up to 9 bytes from padding and the bytes nearest to it in
  // bits (0x60 and 0xA0 differ from a space in one bit, 0x80 from a NUL).
  const char bytes[] = {' ', '\0', '\x60', '\xA0', '\x80'};
  std::string item;
  // Length 9 is one more than a word, so the eight-byte step and the single-byte step both take
  // part in one item.
  for (size_t length = 0; length <= 9; ++length) {
    size_t combinations = 1;
    // Five to the power of `length`; for length 0 that is 1, so the empty item is checked once.
    for (size_t i = 0; i < length; ++i) combinations *= std::size(bytes);
    item.resize(length);
    for (size_t n = 0; n < combinations; ++n) {
      // Reads n as a number in base 5 whose digit i picks byte i: n = 7 gives digits 2 and 1, so
      // the item starts with 0x60 and then a NUL.
      for (size_t i = 0, rest = n; i < length; ++i, rest /= std::size(bytes)) {
        item[i] = bytes[rest % std::size(bytes)];
      }
      ASSERT_EQ(TextLength(item), PlainTextLength(item)) << testing::PrintToString(item);
    }
  }
  // Long items: text of every length up to 40, then padding of every length
  // up to 200, so every alignment of the text's end meets the 64- and 8-byte
  // steps.
  for (size_t text = 0; text <= 40; ++text) {
    for (size_t padding = 0; padding <= 200; ++padding) {
      item.assign(text, 'x');
      // 0xDF has every bit set except the one that makes a space. With a text of one byte it is
      // also the byte that must stop the scan.
      if (text > 0) item[0] = '\xDF';
      // Every third padding byte is a NUL, and where the first one falls shifts with `text`, so
      // words of mixed padding occur too.
      for (size_t i = 0; i < padding; ++i) item += (i * 7 + text) % 3 == 0 ? '\0' : ' ';
      ASSERT_EQ(TextLength(item), PlainTextLength(item)) << text << " " << padding;
      // Compares with the length the item was built from, independent of PlainTextLength.
      ASSERT_EQ(TextLength(item), text);
    }
  }
  // 44 blocks of 64 bytes take 2816 of these, and the last six go one at a time.
  EXPECT_EQ(TextLength(std::string(2822, ' ')), 0u);
  // One byte of text anywhere in a long padding.
  for (size_t at = 0; at < 300; ++at) {
    item.assign(300, ' ');
    // 0x40 has a single bit set, so one bit in one byte has to be enough to stop a block or word
    // step.
    item[at] = '\x40';
    ASSERT_EQ(TextLength(item), at + 1);
  }
}

TEST(TextSetter, StoresAtMostWidthLessOneCharactersThenNulAndSpaces) {
  struct Case {
    std::string value;
    std::string_view want;
  };
  // "ABCD" is the longest value that fits whole: its NUL takes the last byte and no space follows.
  // Longer values are cut to the same bytes.
  const Case cases[] = {
      {"ABC", std::string_view("ABC\0 ", 5)},
      {"ABCD", std::string_view("ABCD\0", 5)},
      {"ABCDEFG", std::string_view("ABCD\0", 5)},
      {"", std::string_view("\0    ", 5)},
  };
  for (const Case& c : cases) {
    // Filled with a byte the setter does not write here, so any position it skipped would show.
    std::vector<uint8_t> record(5, 0xEE);
    SetText(record, kText5, c.value);
    EXPECT_EQ(record, Bytes(c.want)) << c.value;
  }
  std::vector<uint8_t> name(41);
  SetText(name, kText41, std::string(45, 'x'));
  EXPECT_EQ(GetText(name, kText41), std::string(40, 'x'));
  EXPECT_EQ(name[40], 0);
}

TEST(IndexedText, OutsideTheFamilyGivesEmptyAndChangesNothing) {
  // Item 2 is bytes 4 to 7; the z's on both sides reveal a write that strays into a neighbour.
  std::vector<uint8_t> record(12, 'z');
  SetTextAt(record, kList, 2, "ab");
  EXPECT_EQ(record, Bytes(std::string_view("zzzzab\0 zzzz", 12)));
  // 0 and 4 are the nearest indexes outside 1 to 3.
  for (int index : {0, 4, -1}) {
    SetTextAt(record, kList, index, "no");
    EXPECT_EQ(GetTextAt(record, kList, index), "") << index;
  }
  EXPECT_EQ(record, Bytes(std::string_view("zzzzab\0 zzzz", 12)));
  // Four characters and no NUL: the getter is bounded by the width, not by a terminator.
  EXPECT_EQ(GetTextAt(record, kList, 3), "zzzz");
}

TEST(RangeLimitedSetter, IgnoresValuesOutsideItsRange) {
  // Starts at 5, itself outside the accepted 0 to 1, so the getter is seen to pass it on and a
  // refused value to leave it alone.
  std::vector<uint8_t> record = {0x05, 0x00};
  // 256 has a zero low byte, so a range check on that byte alone would let it in.
  for (int16_t ignored : {int16_t{2}, int16_t{-1}, int16_t{256}, int16_t{INT16_MIN}}) {
    SetInt16(record, kSwitch, ignored);
  }
  EXPECT_EQ(GetInt16(record, kSwitch), 5);
  SetInt16(record, kSwitch, 1);
  EXPECT_EQ(record, (std::vector<uint8_t>{0x01, 0x00}));
  SetInt16(record, kSwitch, 0);
  EXPECT_EQ(GetInt16(record, kSwitch), 0);
}

TEST(FlagSetter, TakesOnlyZeroAndOne) {
  const FlagBit b{&kFlags, kFlags.BitOf("B")};
  // The upper four bits are set beforehand to show that setting and clearing B, mask 0x02, leaves
  // them as they were.
  std::vector<uint8_t> record = {0xF0};
  for (int ignored : {2, -1, 255}) SetFlag(record, b, ignored);
  EXPECT_EQ(record[0], 0xF0);
  SetFlag(record, b, 1);
  EXPECT_EQ(record[0], 0xF2);
  EXPECT_EQ(GetFlag(record, b), 1);
  SetFlag(record, b, 0);
  EXPECT_EQ(record[0], 0xF0);
}

TEST(MembershipMap, MembersAreBitsOfTheLittleEndianValue) {
  // Loads as 0x8005, with bits 0, 2 and 15 set. The loop runs from 0 to 17 to take in one member
  // beyond each end.
  std::vector<uint8_t> record = {0x05, 0x80};
  std::vector<int> members;
  for (int i = 0; i <= 17; ++i) {
    if (GetMember(record, kMap, i) == 1) members.push_back(i);
  }
  EXPECT_EQ(members, (std::vector<int>{1, 3, 16}));

  record = {0x00, 0x00};
  SetMember(record, kMap, 3, 1);
  EXPECT_EQ(record, (std::vector<uint8_t>{0x04, 0x00}));
  // Member 9 is bit 8, the lowest bit of the second byte.
  SetMember(record, kMap, 9, 1);
  EXPECT_EQ(record, (std::vector<uint8_t>{0x04, 0x01}));
  for (int i : {0, 17}) SetMember(record, kMap, i, 1);
  // Member 3 is set at this point, so treating 2 as either a clear or a toggle would change the
  // map.
  SetMember(record, kMap, 3, 2);
  EXPECT_EQ(record, (std::vector<uint8_t>{0x04, 0x01}));
}

TEST(EmptyValues, TextGetsNulThenSpacesAndTheRestZeros) {
  constexpr Field layout[] = {
      Field{"T", 0, 3, Kind::kText, Empty::kNulThenSpaces}.Repeated(2),
      Field{"I", 6, 2, Kind::kInt16, Empty::kZero},
      Field{"S", 8, 2, Kind::kBytes, Empty::kZero},
  };
  // The rows end at 6, 8 and 10, so a record length of 11 leaves a byte uncovered.
  static_assert(TilesRecord(layout, 10));
  static_assert(!TilesRecord(layout, 11));
  std::vector<uint8_t> record(10, 0xAA);
  SetEmpty(record, layout);
  EXPECT_EQ(record, (std::vector<uint8_t>{0, ' ', ' ', 0, ' ', ' ', 0, 0, 0, 0}));
}

TEST(RoundedQuotient, RoundsHalvesToEven) {
  struct Case {
    int64_t numerator, denominator, want;
  };
  // 12 / 8 is 1 rest 4, an exact half that goes up to the even 2; 10 / 4 is 2 rest 2 and stays.
  // The last numerator does not fit in 32 bits and divides exactly.
  const Case cases[] = {
      {14, 5, 3},      {12, 8, 2},
      {10, 4, 2},      {15, 5, 3},
      {0, 5, 0},       {7, 2, 4},
      {5, 2, 2},       {9, 2, 4},
      {11, 2, 6},      {1, 3, 0},
      {2, 3, 1},       {2560, 1024, 2},
      {3584, 1024, 4}, {int64_t{5111730000}, 65535, 78000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundedQuotient(c.numerator, c.denominator), c.want) << c.numerator << " / " << c.denominator;
  }
}

}  // namespace
}  // namespace boarddata
