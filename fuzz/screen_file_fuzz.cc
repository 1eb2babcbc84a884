// Screen-file cutting: the body is the front of the file and holds no ^Z, a
// SAUCE record is reported only where it can be, the width is positive; and
// the line-end fix leaves no LF without its CR, adding exactly one CR for
// each such LF.
#include <string>

#include "doorkit/screen/screen_file.h"
#include "fuzz/fuzz_check.h"

namespace {

size_t LoneLineFeeds(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file = fuzz::AsText(data, size);
  const doorkit::ScreenFile screen = doorkit::CutScreenFile(file);
  FUZZ_CHECK(screen.body.data() == file.data() || screen.body.empty());
  FUZZ_CHECK(screen.body.size() <= file.size());
  FUZZ_CHECK(file.starts_with(screen.body));
  FUZZ_CHECK(screen.body.find('\x1a') == std::string_view::npos);
  if (screen.has_sauce) {
    FUZZ_CHECK(file.size() >= 128);
    FUZZ_CHECK(file.substr(file.size() - 128).starts_with("SAUCE00"));
    FUZZ_CHECK(screen.body.size() <= file.size() - 128);
  }
  FUZZ_CHECK(screen.width > 0);

  const std::string fixed = doorkit::LoneLfToCrLf(screen.body);
  FUZZ_CHECK(LoneLineFeeds(fixed) == 0);
  FUZZ_CHECK(fixed.size() == screen.body.size() + LoneLineFeeds(screen.body));
  FUZZ_CHECK(doorkit::LoneLfToCrLf(fixed) == fixed);
  return 0;
}
