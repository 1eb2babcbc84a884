// The drop file a configuration names, as the kit reads its DOORFILE= line:
// one place for the tools that look at it, so they agree on when there is
// none.
#ifndef TOOLS_DROP_FILE_PATH_H_
#define TOOLS_DROP_FILE_PATH_H_

#include <optional>
#include <string>
#include <vector>

#include "base/letter_case.h"
#include "doorkit/door_config.h"
#include "doorkit/door_kit.h"

namespace boardtools {

// The path of the drop file, its %VARIABLES% filled in from the
// environment; nullopt when the configuration names none: no DOORFILE=
// line, DOORFILE=DIRECT, or a value that comes out empty. The variables it
// uses that are not set are added to `unset` when it is given.
inline std::optional<std::string> DropFilePathOf(const doorkit::KitSettings& kit,
                                                 std::vector<std::string>* unset = nullptr) {
  if (!kit.door_file || base::UpperCaseCp437(*kit.door_file) == "DIRECT") return std::nullopt;
  std::string path = doorkit::ExpandEnvironment(*kit.door_file, unset);
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace boardtools

#endif  // TOOLS_DROP_FILE_PATH_H_
