// The numeric reading of typed or stored text, as the doors read exclusion
// levels and typed area numbers: leading blanks, tabs and line feeds are
// skipped, the longest decimal number at the front is taken (a sign, digits,
// a fraction), text without a number reads as 0, and the value is rounded to
// the nearest integer with exact halves going to the even neighbour.
#ifndef DOORCOMMON_NUMERIC_READING_H_
#define DOORCOMMON_NUMERIC_READING_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace doorcommon {

// The rounding is done on the decimal digits themselves, so 2.5 is exactly
// a half and 2.5000001 is not. Values beyond +-10^15 are held at that bound,
// which no 16- or 32-bit number reaches.
int64_t NumericReading(std::string_view text);

// The value as a signed 16-bit number, or nullopt when it does not fit.
std::optional<int16_t> AsInt16(int64_t value);

}  // namespace doorcommon

#endif  // DOORCOMMON_NUMERIC_READING_H_
