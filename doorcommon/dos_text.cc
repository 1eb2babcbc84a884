// Reading text lines.
#include "doorcommon/dos_text.h"

#include "doorkit/dos_text.h"

namespace doorcommon {

// Narrows a view before copying it, and splits text into a list of fixed length.
std::string TrimCrLf(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> ReadDosLines(std::string_view text, size_t count) {
  std::vector<std::string> lines = doorkit::SplitDosLines(text, doorkit::LineEnds::kCrOrLf, count);
  // Pads a short result, so callers may index every slot below `count` without checking the size.
  lines.resize(count);
  return lines;
}

}  // namespace doorcommon
