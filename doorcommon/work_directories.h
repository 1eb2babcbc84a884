// The two work directories a door reads from its configuration: MAINNODE,
// below which the board's data files are, and THISNODE, below which this
// node's hand-off file is.
#ifndef DOORCOMMON_WORK_DIRECTORIES_H_
#define DOORCOMMON_WORK_DIRECTORIES_H_

#include <string>
#include <string_view>

namespace doorcommon {

struct WorkDirectories {
  std::string main_node;
  std::string this_node;
};

// GetConfigVar("MAINNODE"), then GetConfigVar("THISNODE"), each trimmed.
WorkDirectories ReadWorkDirectories();

// Whether a configured directory value may be used, as a directory search
// for it would find an entry other than . and ..: an existing directory or
// ordinary file passes; a value whose last component is . or .. fails; a
// value ending in "/" names the entries of that directory and passes only
// when it holds an entry besides . and ..; an empty value fails.
bool DirectoryCheckPasses(const std::string& value);

}  // namespace doorcommon

#endif  // DOORCOMMON_WORK_DIRECTORIES_H_
