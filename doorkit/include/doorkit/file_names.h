// Finding the door's own files on a case-sensitive file system. DOS names
// have no case, and the board hands the door an upper-cased command line, so
// a name is looked up exactly first and then, one path component at a time,
// without regard to case (the one look-up of fileseam/find_path.h, which the
// board library uses too). Reading and appending whole text files lives here
// too, so every file the kit touches is found the same way.
#ifndef DOORKIT_FILE_NAMES_H_
#define DOORKIT_FILE_NAMES_H_

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileseam/file_system.h"

namespace doorkit {

using fileseam::EntryKind;

// What the path names, following symbolic links.
EntryKind KindOf(const std::string& path);

// When the data of the file the path names last changed, in seconds since
// 1970; nullopt when it is not there.
std::optional<int64_t> ModifiedTime(const std::string& path);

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

// The names in `directory` other than "." and "..", in byte order; none when
// it cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& directory);

// Reads the whole file. Returns 0 or the errno of the failing call.
int ReadWholeFile(const std::string& path, std::string& contents);

// Appends `text` to the file, creating it when missing. Returns 0 or errno.
// A file that this append created is removed again when the text could not
// be written whole (a full disk), so a failure never leaves an empty or cut
// file behind where there was none.
int AppendToFile(const std::string& path, std::string_view text);

// Appends `text` to the error file `name`, found without regard to case (or
// created as named). When that fails the entry is not lost: the sysop is
// told on standard error ("<program>: cannot append to <path>: <reason>; it
// was to hold:" and each of its lines), unless that is the caller's screen,
// and each line goes to the system log under the program's name, with the
// reason. Returns 0 or errno.
int AppendToErrorFile(const std::string& name, std::string_view text);

// The current directory, and changing it (a tool that checks a door's
// directory works in it, as the doors do). Return 0 or errno.
int CurrentDirectory(std::string& path);
int ChangeDirectory(const std::string& path);

// The date and time as the error files carry them: "MM-DD-YYYY HH:MM:SS".
std::string ErrorFileStamp(const std::tm& when);

}  // namespace doorkit

#endif  // DOORKIT_FILE_NAMES_H_
