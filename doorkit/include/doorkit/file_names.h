// Finding the door's own files on a case-sensitive file system. DOS names
// have no case, and the board hands the door an upper-cased command line, so
// a name is looked up exactly first and then, one path component at a time,
// without regard to case. Reading and appending whole text files lives here
// too, so every file the kit touches is found the same way.
#ifndef DOORKIT_FILE_NAMES_H_
#define DOORKIT_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

enum class EntryKind { kMissing, kFile, kDirectory, kOther };

// What the path names, following symbolic links.
EntryKind KindOf(const std::string& path);

// The existing path that `path` names: itself when it exists, otherwise the
// path whose components equal it without regard to case (a-z and the
// accented pairs of code page 437). Where several entries match a component,
// the first in byte order wins, so the choice is stable. nullopt when nothing
// matches.
std::optional<std::string> FindPath(const std::string& path);

// FindPath, when what it finds is an ordinary file.
std::optional<std::string> FindFile(const std::string& name);

// FindPath, or the name as given when nothing matches (the name to create).
std::string PathForName(const std::string& name);

// The first regular file in `directory` whose name ends in ".cfg" in any case,
// in byte order of the names; nullopt when there is none.
std::optional<std::string> FirstConfigFile(const std::string& directory);

// Reads the whole file. Returns 0 or the errno of the failing call.
int ReadWholeFile(const std::string& path, std::string& contents);

// Appends `text` to the file, creating it when missing. Returns 0 or errno.
int AppendToFile(const std::string& path, std::string_view text);

// Appends `text` to the error file `name`, found without regard to case (or
// created as named). When that fails the sysop is told on standard error
// ("<program>: cannot append to <path>: <reason>"), since the log that
// would say why is the file that failed. Returns 0 or errno.
int AppendToErrorFile(const std::string& name, std::string_view text);

}  // namespace doorkit

#endif  // DOORKIT_FILE_NAMES_H_
