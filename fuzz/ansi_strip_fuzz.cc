// The ANSI stripper: stripped text holds no ESC and no SO or SI, is never
// longer than the text, strips to itself, and text without an ESC, SO or SI
// comes back unchanged.
#include <string>

#include "doorkit/screen/ansi_strip.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const std::string stripped = doorkit::StripAnsi(text);
  FUZZ_CHECK(stripped.find_first_of("\x1b\x0e\x0f") == std::string::npos);
  FUZZ_CHECK(stripped.size() <= text.size());
  FUZZ_CHECK(doorkit::StripAnsi(stripped) == stripped);
  if (text.find_first_of("\x1b\x0e\x0f") == std::string_view::npos) FUZZ_CHECK(stripped == text);
  return 0;
}
