// The numeric reading of text: any text reads, the value stays within its
// bound, leading blanks change nothing, a whole number written out reads
// back as itself, and the 16-bit narrowing keeps exactly the values that fit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "doorcommon/numeric_reading.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int64_t whole = input.ConsumeIntegral<int32_t>();
  const std::string text = input.ConsumeRemainingBytesAsString();

  constexpr int64_t kBound = 1'000'000'000'000'000;
  const int64_t value = doorcommon::NumericReading(text);
  FUZZ_CHECK(value >= -kBound && value <= kBound);
  FUZZ_CHECK(doorcommon::NumericReading(" \t\n" + text) == value);

  FUZZ_CHECK(doorcommon::NumericReading(std::to_string(whole)) == whole);
  FUZZ_CHECK(doorcommon::NumericReading(std::to_string(whole) + ".5") ==
             whole + (whole >= 0 ? (whole % 2 != 0 ? 1 : 0) : (whole % 2 != 0 ? -1 : 0)));

  const std::optional<int16_t> narrow = doorcommon::AsInt16(value);
  FUZZ_CHECK(narrow.has_value() == (value >= INT16_MIN && value <= INT16_MAX));
  if (narrow) FUZZ_CHECK(*narrow == value);
  return 0;
}
