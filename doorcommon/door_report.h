// What the doors add to the kit's DEBUG report: the files only a door knows
// of. Both doors read the same two exclusion lists, so the report says for
// each which file would be read and how many of its slots the file fills.
#ifndef DOORCOMMON_DOOR_REPORT_H_
#define DOORCOMMON_DOOR_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

namespace doorcommon {

// How many lines the text holds as the lists read it: a line ends at CR LF,
// CR or LF, a last line without an end counts, and ^Z ends the text.
size_t ListLineCount(std::string_view text);

// One line per exclusion list: the path it would be read from and the slots
// its lines fill (and how many of those are not empty), or that it is
// missing or cannot be read.
std::vector<std::string> ExclusionListsReport();

}  // namespace doorcommon

#endif  // DOORCOMMON_DOOR_REPORT_H_
