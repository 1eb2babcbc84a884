// DOS text as the doors read it: lines that end at CR, and values trimmed
// of CR and LF.
#ifndef DOORCOMMON_DOS_TEXT_H_
#define DOORCOMMON_DOS_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace doorcommon {

// CR and LF removed from both ends; nothing else changes.
std::string TrimCrLf(std::string_view text);

// The first `count` lines of DOS text. A line ends at CR, and an LF right
// after the CR belongs to the line end; a lone LF stays in the line. A ^Z
// ends the text. CR and LF are removed from both ends of each line. A text
// with fewer lines gives empty lines for the rest, as if the file had them.
std::vector<std::string> ReadDosLines(std::string_view text, size_t count);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOS_TEXT_H_
