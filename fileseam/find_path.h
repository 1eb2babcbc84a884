// Finding a file by a name without regard to letter case. DOS names have no
// case and the board hands over upper-cased names, but Linux file systems
// tell case apart: a name is taken exactly when an entry of that name
// exists, otherwise as the first entry of its directory, in byte order of
// the names, that equals it in the board's letter case (a-z and the accented
// pairs of code page 437, base/letter_case.h), so the choice is stable.
//
// One rule, two shapes: the kit looks a whole path up component by
// component (FindPath), the board library one entry of a known directory
// (FindEntry); both take each step through LookUpComponent.
#ifndef FILESEAM_FIND_PATH_H_
#define FILESEAM_FIND_PATH_H_

#include <optional>
#include <string>
#include <string_view>

#include "fileseam/file_system.h"

namespace fileseam {

// Whether an exact name counts as there by what it names (stat: a link to
// nothing is missing) or by the entry itself (lstat).
enum class Existence { kFollowLinks, kEntryItself };

// One step: `prefix` + `name` when that exists, otherwise `prefix` + the
// first entry of `listing` that equals `name` without regard to case;
// nullopt when neither. An unreadable directory has no entries to match.
std::optional<std::string> LookUpComponent(FileSystem& files, const std::string& prefix, const std::string& listing,
                                           std::string_view name, Existence existence);

// The existing path that `path` names: itself when it exists, otherwise the
// path whose every component is kept as written when it exists and is
// otherwise looked up without regard to case (relative paths from the
// current directory). nullopt when some component matches nothing.
std::optional<std::string> FindPath(FileSystem& files, const std::string& path);

// `directory` + "/" + the entry for `name` (`name` itself when an entry of
// exactly that name exists, links not followed), or `directory` + "/" +
// `name` when nothing matches. An empty directory stands for the root.
std::string FindEntry(FileSystem& files, const std::string& directory, std::string_view name);

}  // namespace fileseam

#endif  // FILESEAM_FIND_PATH_H_
