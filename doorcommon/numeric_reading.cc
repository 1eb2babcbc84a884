// Reading numbers from text.
#include "doorcommon/numeric_reading.h"

namespace doorcommon {
namespace {

constexpr int64_t kBound = 1000000000000000;  // 10^15

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int64_t NumericReading(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  // The sign must stand right before the number: in "- 3" the blank after it ends the reading, no
  // digit is found and the result is 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

  int64_t whole = 0;
  bool any_digit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    any_digit = true;
    // Digits are dropped once the bound is reached, so `whole` stays below 10^16 and cannot
    // overflow. Twenty nines stop at sixteen, and the clamp below brings that to 10^15.
    if (whole < kBound) whole = whole * 10 + (text[i] - '0');
  }
  // The fraction only decides the rounding: below, at or above one half.
  int first_fraction_digit = -1;
  bool more_after_first = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      any_digit = true;
      if (first_fraction_digit < 0) {
        first_fraction_digit = text[i] - '0';
      } else if (text[i] != '0') {
        // A later nonzero digit lifts 2.50001 above the half, while 2.500 remains an exact half.
        more_after_first = true;
      }
    }
  }
  if (!any_digit) return 0;

  const bool above_half = first_fraction_digit > 5 || (first_fraction_digit == 5 && more_after_first);
  const bool exact_half = first_fraction_digit == 5 && !more_after_first;
  // Rounding works on the magnitude, before the sign: 2.5 stays 2, 3.5 becomes 4 and -2.5 gives
  // -2.
  if (above_half || (exact_half && whole % 2 == 1)) ++whole;
  if (whole > kBound) whole = kBound;
  return negative ? -whole : whole;
}

std::optional<int16_t> AsInt16(int64_t value) {
  if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace doorcommon
