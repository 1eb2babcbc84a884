/*
 * Pins down how a number is read from the front of a text and how it is narrowed to 16 bits. One
 * test runs a table of texts through NumericReading, the other tries AsInt16 at and just past both
 * limits.
 */
#include "doorcommon/numeric_reading.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

TEST(NumericReading, ReadsTheNumberAtTheFront) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // "\r5" gives 0 because a carriage return is not skipped, and "1e3" stops at the letter.
  const Case cases[] = {
      {"", 0},        {"abc", 0},   {"20", 20},       {"20 twits", 20},
      {"  \t\n7", 7}, {"-1", -1},   {"+3", 3},        {"- 3", 0},
      {"1.7", 2},     {"2.5", 2},   {"3.5", 4},       {"0.5", 0},
      {"-2.5", -2},   {"-3.5", -4}, {"2.50001", 3},   {"2.4999", 2},
      {".5", 0},      {".6", 1},    {"12abc34", 12},  {"\r5", 0},
      {"007", 7},     {"1e3", 1},   {"65538", 65538}, {"99999999999999999999", 1000000000000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericReading(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumericReading, SixteenBitRange) {
  EXPECT_EQ(AsInt16(32767), 32767);
  EXPECT_EQ(AsInt16(-32768), -32768);
  EXPECT_FALSE(AsInt16(32768));
  EXPECT_FALSE(AsInt16(65538));  // would wrap around to area 2
  EXPECT_FALSE(AsInt16(-32769));
}

}  // namespace
}  // namespace doorcommon
