// Text as the doors read it: lines that end at CR LF, CR or LF (so lists
// written on DOS and on Linux read alike), and values trimmed of CR and LF.
#ifndef DOORCOMMON_DOS_TEXT_H_
#define DOORCOMMON_DOS_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace doorcommon {

// CR and LF removed from both ends; nothing else changes.
std::string TrimCrLf(std::string_view text);

// The lines of the text, at most `most` of them: a line ends at CR LF, at CR
// or at a lone LF, and a ^Z ends the text.
std::vector<std::string> SplitDosLines(std::string_view text, size_t most = SIZE_MAX);

// The first `count` lines of the text. A line ends at CR LF, at CR or at a
// lone LF; a ^Z ends the text. A text with fewer lines gives empty lines
// for the rest, as if the file had them.
std::vector<std::string> ReadDosLines(std::string_view text, size_t count);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOS_TEXT_H_
