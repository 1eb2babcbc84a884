// Text as the doors read it: lists of a fixed number of lines, split as the
// kit splits DOS text (doorkit/dos_text.h), and values trimmed of CR and LF.
#ifndef DOORCOMMON_DOS_TEXT_H_
#define DOORCOMMON_DOS_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace doorcommon {

// CR and LF removed from both ends; nothing else changes.
std::string TrimCrLf(std::string_view text);

// The first `count` lines of the text. A line ends at CR LF, LF CR, a lone
// CR or a lone LF, each one line end; a ^Z ends the text. A text with fewer lines gives empty lines
// for the rest, as if the file had them.
std::vector<std::string> ReadDosLines(std::string_view text, size_t count);

}  // namespace doorcommon

#endif  // DOORCOMMON_DOS_TEXT_H_
