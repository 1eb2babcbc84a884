// Text as DOS files have it: the end of the text and its lines.
#include "doorkit/dos_text.h"

#include <algorithm>
#include <cstring>

namespace doorkit {

const std::string CrLf = "\r\n";

std::string_view UpToControlZ(std::string_view text) { return text.substr(0, text.find('\x1A')); }

DosLines::DosLines(std::string_view text, LineEnds ends)
    : rest_(UpToControlZ(text)), ends_(ends), done_(rest_.empty()) {}

bool DosLines::Next(std::string_view& line) {
  if (done_) return false;
  // A plain scan: find_first_of searches the set of line ends once for
  // every byte of the text, which made the configuration's split the
  // largest piece of a logon's own work.
  // memchr for the LF, then for a CR before it: both scan a word at a time.
  const void* lf = std::memchr(rest_.data(), '\n', rest_.size());
  size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - rest_.data()) : rest_.size();
  if (ends_ == LineEnds::kCrOrLf) {
    if (const void* cr = std::memchr(rest_.data(), '\r', end)) {
      end = static_cast<size_t>(static_cast<const char*>(cr) - rest_.data());
    }
  }
  line = rest_.substr(0, end);
  if (ends_ == LineEnds::kLf && line.ends_with('\r')) line.remove_suffix(1);
  if (end == rest_.size()) {
    done_ = true;
    return true;
  }
  // CR LF is one line end in either form; LF CR comes from files whose
  // editor wrote the pair the other way round (kLf: only LF ends a line).
  const char other = rest_[end] == '\r' ? '\n' : '\r';
  const bool pair = end + 1 < rest_.size() && rest_[end + 1] == other && (ends_ == LineEnds::kCrOrLf || other == '\n');
  rest_.remove_prefix(end + (pair ? 2 : 1));
  done_ = rest_.empty();
  return true;
}

std::vector<std::string> SplitDosLines(std::string_view text, LineEnds ends, size_t most) {
  std::vector<std::string> lines;
  DosLines split(text, ends);
  for (std::string_view line; lines.size() < most && split.Next(line);) lines.emplace_back(line);
  return lines;
}

bool LooksLikeUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  // The opening is enough: a file that is UTF-16 is so from its first byte,
  // and a short look keeps a long text's cost flat.
  const size_t pairs = std::min<size_t>(text.size() / 2, 32);
  if (pairs == 0) return false;
  bool nul_after_each = true;
  bool nul_before_each = true;
  for (size_t pair = 0; pair < pairs; ++pair) {
    const char first = text[2 * pair];
    const char second = text[2 * pair + 1];
    nul_after_each = nul_after_each && first != '\0' && second == '\0';
    nul_before_each = nul_before_each && first == '\0' && second != '\0';
  }
  return nul_after_each || nul_before_each;
}

std::string Utf16Refusal(std::string_view path) {
  return std::string(path) + " is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code page 437)";
}

}  // namespace doorkit
