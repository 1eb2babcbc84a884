// `wrnboard sample --door DIR`: the node files of a door directory made
// from its DOOR.CFG, one for each node the sample board has, so that a
// multi-node door directory is laid out as the boards start it (each node
// with its own NODEn.CFG) and nothing stale is left beside them.
#ifndef TOOLS_SAMPLE_NODE_FILES_H_
#define TOOLS_SAMPLE_NODE_FILES_H_

#include <ostream>
#include <string>
#include <vector>

namespace boardtools {

// Writes <door_dir>/NODE<n>.CFG for each of `node_dirs` (n from 1 in their
// order): DOOR.CFG with MAINNODE= and THISNODE= set to `main_dir` and that
// node's directory (relative to the door directory when given relative),
// every other line as it was. A node file there already is kept unless
// `force`. Then DOOR.CFG is removed, so the local modes and the check read
// a node's file. Returns false, with the reason on `err`, when DOOR.CFG is
// not there or a file cannot be written; DOOR.CFG is kept then.
bool MakeSampleNodeFiles(const std::string& door_dir, const std::string& main_dir,
                         const std::vector<std::string>& node_dirs, bool force, std::ostream& out, std::ostream& err);

}  // namespace boardtools

#endif  // TOOLS_SAMPLE_NODE_FILES_H_
