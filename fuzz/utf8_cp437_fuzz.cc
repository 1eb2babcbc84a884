// The UTF-8 caller's line: any bytes sent as UTF-8 and typed back give the
// same bytes, and what is typed yields no more bytes than came in and the
// same bytes however the reads cut it.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "doorkit/text/utf8_cp437.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const size_t chunk = input.ConsumeIntegralInRange<size_t>(1, 8);
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  // CP437 out as UTF-8 and back.
  doorkit::Utf8ToCp437 back;
  std::string round_trip;
  back.Feed(doorkit::Cp437ToUtf8(bytes), round_trip);
  FUZZ_CHECK(round_trip == bytes);
  FUZZ_CHECK(!back.HasPartial());

  // Arbitrary bytes typed, whole and cut.
  doorkit::Utf8ToCp437 whole_keys;
  std::string whole;
  whole_keys.Feed(bytes, whole);
  doorkit::Utf8ToCp437 cut_keys;
  std::string cut;
  for (size_t at = 0; at < bytes.size(); at += chunk) cut_keys.Feed(bytes.substr(at, chunk), cut);
  FUZZ_CHECK(cut == whole);
  FUZZ_CHECK(cut_keys.HasPartial() == whole_keys.HasPartial());
  FUZZ_CHECK(whole.size() <= bytes.size());
  return 0;
}
