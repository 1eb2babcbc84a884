// The node files of one door directory held against each other: each node
// of a board has its own file (NODE1.CFG, NODE2.CFG, ...), made by copying
// another one, and a line left unchanged in the copy makes two nodes share
// a caller. Each file alone looks sound; only side by side does it show.
#ifndef TOOLS_NODE_FILES_CHECK_H_
#define TOOLS_NODE_FILES_CHECK_H_

#include <string>
#include <vector>

#include "tools/install_check.h"

namespace boardtools {

// The findings for the configuration files `names` of the current
// directory, taken together: a THISNODE directory (as the doors find it,
// relative to the door's directory and without regard to case, the same
// directory by any path) or a drop file named by two of them is a problem
// naming both; a drop file that lies below another file's THISNODE is a
// note (some boards keep every node's drop files under one tree, so it may
// be right). None when there are fewer than two, or nothing is shared.
std::vector<Finding> CheckNodeFilesTogether(const std::vector<std::string>& names);

}  // namespace boardtools

#endif  // TOOLS_NODE_FILES_CHECK_H_
