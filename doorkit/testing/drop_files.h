// Test support: text drop files as boards write them, a line at a time.
#ifndef DOORKIT_TESTING_DROP_FILES_H_
#define DOORKIT_TESTING_DROP_FILES_H_

#include <cmath>
#include <cstdint>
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

// A BASIC single-precision number written into a binary record, as the
// v12 PCBOARD.SYS stores its times.
inline void PutBasicSingle(std::string& record, size_t offset, double value) {
  uint32_t bits = 0;
  if (value != 0) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, fraction in [0.5, 1)
    const auto mantissa = static_cast<uint32_t>(std::lround((2 * fraction - 1) * 8388608.0)) & 0x7FFFFF;
    bits = (static_cast<uint32_t>(exponent + 128) << 24) | mantissa;
  }
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_DROP_FILES_H_
