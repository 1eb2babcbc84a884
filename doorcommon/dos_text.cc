// Reading text lines.
#include "doorcommon/dos_text.h"

#include <algorithm>

namespace doorcommon {

std::string TrimCrLf(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SplitDosLines(std::string_view text, size_t most) {
  const size_t eof = text.find('\x1A');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string> lines;
  while (lines.size() < most && !text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.emplace_back(text.substr(0, end));
    if (end == text.size()) break;
    const bool cr_lf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (cr_lf ? 2 : 1));
  }
  return lines;
}

std::vector<std::string> ReadDosLines(std::string_view text, size_t count) {
  std::vector<std::string> lines = SplitDosLines(text, count);
  lines.resize(count);
  return lines;
}

}  // namespace doorcommon
