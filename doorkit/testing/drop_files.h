// Test support: text drop files as boards write them, a line at a time.
#ifndef DOORKIT_TESTING_DROP_FILES_H_
#define DOORKIT_TESTING_DROP_FILES_H_

#include <string>
#include <utility>
#include <vector>

namespace doorkit::testing {

// A text drop file of `count` lines, each "" unless set (line numbers from
// 1), joined by `eol`, the last one too unless `last_eol` is false.
inline std::string TextDropFile(int count, const std::vector<std::pair<int, std::string>>& set,
                                const std::string& eol = "\r\n", bool last_eol = true) {
  std::vector<std::string> lines(static_cast<size_t>(count));
  for (const auto& [line, value] : set) lines[static_cast<size_t>(line - 1)] = value;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || last_eol) text += eol;
  }
  return text;
}

// A v14 PCBOARD.SYS (128 bytes) of an ANSI caller on COM1 at 38400 with 30
// minutes left, `name` (25 bytes at most) as the full name.
inline std::string PcboardSys(const std::string& name) {
  std::string bytes(128, ' ');
  bytes[11] = 'Y';
  bytes.replace(13, 5, "38400");
  bytes.replace(84, name.size(), name);
  bytes[109] = 30;
  bytes[110] = 0;
  bytes[125] = '1';
  return bytes;
}

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_DROP_FILES_H_
