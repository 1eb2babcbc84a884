// The node a drop file names, for the kit's error reports: on a multi-node
// board that shares one error file, the node says which session failed.
#ifndef DOORKIT_DROP_NODE_H_
#define DOORKIT_DROP_NODE_H_

#include <optional>
#include <string>
#include <string_view>

#include "doorkit/drop_file.h"

namespace doorkit {

// DOOR.SYS line 4 (its standard forms), DOOR32.SYS line 11, and the x of
// DORINFOx.DEF (1-9, then A for 10 and on, in any case; the file's name is
// `path`). nullopt for the other formats and for a field that holds no node
// number.
std::optional<int> DropFileNode(DropFormat format, std::string_view bytes, const std::string& path);

}  // namespace doorkit

#endif  // DOORKIT_DROP_NODE_H_
