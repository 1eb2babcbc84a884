// The two work directories a door reads from its configuration: MAINNODE,
// below which the board's data files are, and THISNODE, below which this
// node's hand-off file is.
#ifndef DOORCOMMON_WORK_DIRECTORIES_H_
#define DOORCOMMON_WORK_DIRECTORIES_H_

#include <string>
#include <string_view>

namespace doorcommon {

// The doors' own configuration keys (without "="), read through
// GetConfigVar: anywhere in a stored line and in any case. The kit's DEBUG
// report and wrnboard check are handed them to find lines that nearly
// name them.
inline constexpr std::string_view kMainNodeKey = "MAINNODE";
inline constexpr std::string_view kThisNodeKey = "THISNODE";
inline constexpr std::string_view kDoorConfigKeys[] = {kMainNodeKey, kThisNodeKey};

struct WorkDirectories {
  std::string main_node;
  std::string this_node;
};

// The MAINNODE value, then the THISNODE value, each trimmed.
WorkDirectories ReadWorkDirectories();

// Whether a configured directory value may be used, as a directory search
// for it would find an entry other than . and ..: an existing directory or
// ordinary file passes; a value whose last component is . or .. fails; a
// value ending in "/" names the entries of that directory and passes only
// when it holds an entry besides . and ..; an empty value fails.
bool DirectoryCheckPasses(const std::string& value);

// Whether the value fails that check by its text alone, with nothing asked
// of the system: empty, or its last component . or .. (a value ending in
// "/" is told only by its listing).
bool DirectoryValueRefused(const std::string& value);

}  // namespace doorcommon

#endif  // DOORCOMMON_WORK_DIRECTORIES_H_
