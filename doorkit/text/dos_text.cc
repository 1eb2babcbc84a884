// Text as DOS files have it: the end of the text and its lines.
#include "doorkit/dos_text.h"

#include <algorithm>
#include <cstring>

namespace doorkit {

const std::string CrLf = "\r\n";

std::string_view UpToControlZ(std::string_view text) { return text.substr(0, text.find('\x1A')); }

std::vector<std::string> SplitDosLines(std::string_view text, LineEnds ends, size_t most) {
  text = UpToControlZ(text);
  std::vector<std::string> lines;
  while (lines.size() < most && !text.empty()) {
    // A plain scan: find_first_of searches the set of line ends once for
    // every byte of the text, which made the configuration's split the
    // largest piece of a logon's own work.
    // memchr for the LF, then for a CR before it: both scan a word at a time.
    const bool cr_ends = ends == LineEnds::kCrOrLf;
    const void* lf = std::memchr(text.data(), '\n', text.size());
    size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    if (cr_ends) {
      if (const void* cr = std::memchr(text.data(), '\r', end)) {
        end = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
      }
    }
    std::string_view line = text.substr(0, end);
    if (ends == LineEnds::kLf && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == text.size()) break;
    // CR LF is one line end in either form; LF CR comes from files whose
    // editor wrote the pair the other way round (kLf: only LF ends a line).
    const char other = text[end] == '\r' ? '\n' : '\r';
    const bool pair = end + 1 < text.size() && text[end + 1] == other && (ends == LineEnds::kCrOrLf || other == '\n');
    text.remove_prefix(end + (pair ? 2 : 1));
  }
  return lines;
}

}  // namespace doorkit
