// Reading DOS text.
#include "doorcommon/dos_text.h"

namespace doorcommon {

std::string TrimCrLf(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> ReadDosLines(std::string_view text, size_t count) {
  const size_t eof = text.find('\x1A');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string> lines;
  while (lines.size() < count && !text.empty()) {
    const size_t cr = text.find('\r');
    const size_t end = cr == std::string_view::npos ? text.size() : cr;
    lines.push_back(TrimCrLf(text.substr(0, end)));
    size_t next = end == text.size() ? end : end + 1;
    if (next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
  }
  lines.resize(count);
  return lines;
}

}  // namespace doorcommon
