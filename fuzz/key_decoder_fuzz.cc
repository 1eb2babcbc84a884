// The key decoder: never more keys than bytes, every key one CP437 byte or a
// NUL and a scan code, no partial key left once the input is settled, and
// the same keys however the bytes are cut into Feed calls.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "doorkit/session/key_decoder.h"
#include "fuzz/fuzz_check.h"

namespace {

// Takes every whole key, then settles what is left as a line that has gone
// quiet does.
void TakeKeys(doorkit::KeyDecoder& decoder, bool settle, std::vector<std::string>& keys) {
  while (std::optional<std::string> key = decoder.Next(true)) keys.push_back(*key);
  if (!settle) return;
  while (std::optional<std::string> key = decoder.Next(false)) keys.push_back(*key);
}

void CheckKeys(const std::vector<std::string>& keys, size_t bytes) {
  FUZZ_CHECK(keys.size() <= bytes);
  for (const std::string& key : keys) {
    FUZZ_CHECK(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool utf8 = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  doorkit::KeyDecoder whole(utf8);
  whole.Feed(bytes);
  std::vector<std::string> whole_keys;
  TakeKeys(whole, true, whole_keys);
  CheckKeys(whole_keys, bytes.size());
  FUZZ_CHECK(!whole.HasPartial());
  FUZZ_CHECK(!whole.Next(false).has_value());

  // Byte by byte, taking the whole keys after each byte as a line gives them.
  doorkit::KeyDecoder cut(utf8);
  std::vector<std::string> cut_keys;
  for (char byte : bytes) {
    cut.Feed(std::string_view(&byte, 1));
    TakeKeys(cut, false, cut_keys);
    CheckKeys(cut_keys, bytes.size());
  }
  TakeKeys(cut, true, cut_keys);
  FUZZ_CHECK(cut_keys == whole_keys);
  return 0;
}
