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

#include "fileseam/entry_kind.h"

namespace doorkit {

using fileseam::EntryKind;

// What the path names, following symbolic links.
EntryKind KindOf(const std::string& path);

// A look at the path, following symbolic links: 0 when something is there,
// else the errno of the stat (ENOENT: nothing there; another one, such as
// ENOTCONN from a network file system whose servers are gone, means the
// place could not be looked at).
int StatPath(const std::string& path);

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

// Reads the whole file, to the read that gives nothing (a short read is not
// its end: a pipe, a /proc file or a read cut short by a signal). Returns 0
// or the errno of the failing call. The open never waits (a FIFO in the
// file's place), and what is not a regular file is refused unread: EISDIR
// for a directory, ENXIO for anything else (a FIFO, a device such as
// /dev/null, a socket); NotAFile says which.
int ReadWholeFile(const std::string& path, std::string& contents);

// ReadWholeFile for an ordinary file (a regular file on a disk or a network
// file system), where a read gives less than asked only at the end: a file
// smaller than 64 KiB is read in one read, with no read for its end. The
// kit reads its configuration, drop files and screens so, and the doors
// their lists: one read less per file at every logon. Refused as
// ReadWholeFile refuses. Returns 0 or the errno of the failing call.
int ReadOrdinaryFile(const std::string& path, std::string& contents);

// "<path> is a FIFO, not a file" (a directory, a character device, ...)
// when the path, links followed, names something other than a regular
// file; nullopt for a regular file or nothing there.
std::optional<std::string> NotAFile(const std::string& path);

// Appends `text` to the file, creating it when missing. Returns 0 or errno.
// A file that this append created is removed again when the text could not
// be written whole (a full disk), so a failure never leaves an empty or cut
// file behind where there was none. Only a regular file with no other name
// is appended to, and the name is never followed through a symbolic link:
// ELOOP for a link, EISDIR for a directory, ENXIO for a FIFO or a device,
// EMLINK for a file with hard links besides.
int AppendToFile(const std::string& path, std::string_view text);

// What an append's failure means, as one clause for the sysop: "<path> is a
// symbolic link, which is never followed for an error file", "<path> is a
// FIFO, not a file", "cannot append to <path>: <reason>".
std::string AppendRefusal(const std::string& path, int error);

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
