// The public file calls: each hands over to the implementation and keeps a
// failure as the file system's last one.
#include "fileseam/file_system.h"

namespace fileseam {

// Each name is a string literal, so the view a CallFailure stores stays valid for the whole run.
// With no default case, compilers that check enum switches can warn when a new Call has no name
// here.
std::string_view CallName(Call call) {
  switch (call) {
    case Call::kOpen: return "open";
    case Call::kClose: return "close";
    case Call::kFStat: return "fstat";
    case Call::kStat: return "stat";
    case Call::kLStat: return "lstat";
    case Call::kReadAt: return "pread";
    case Call::kWriteAt: return "pwrite";
    case Call::kRead: return "read";
    case Call::kWrite: return "write";
    case Call::kLockRange: return "lock";
    case Call::kListDirectory: return "opendir";
    case Call::kMakeDirectory: return "mkdir";
    case Call::kUnlink: return "unlink";
    case Call::kCurrentDirectory: return "getcwd";
    case Call::kChangeDirectory: return "chdir";
    case Call::kFileSystemOf: return "fstatfs";
    case Call::kDropCache: return "fadvise";
    case Call::kSyncData: return "fdatasync";
    case Call::kTruncate: return "ftruncate";
    case Call::kReadLink: return "readlink";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::string_view EntryTypeName(EntryType type) {
  switch (type) {
    case EntryType::kRegular: return "a file";
    case EntryType::kDirectory: return "a directory";
    case EntryType::kFifo: return "a FIFO";
    case EntryType::kCharacterDevice: return "a character device";
    case EntryType::kBlockDevice: return "a block device";
    case EntryType::kSocket: return "a socket";
    case EntryType::kSymbolicLink: return "a symbolic link";
  }
  return "an entry of unknown type";
}

// A template so that int results and 64-bit byte counts come back in their own type, without
// narrowing. The definition can stay in this source file because Kept is private and its callers
// are here.
template <typename Result>
Result FileSystem::Kept(Call call, const std::string& path, Result result) {
  // Only negative results count: -2 is stored as error 2, while 0 and byte counts leave the record
  // alone. A success never clears it, so last_failure() may be older than the latest call.
  if (result < 0) last_failure_ = {CallName(call), path, static_cast<int>(-result)};
  return result;
}

// Looks up with find, since operator[] would add an entry for an unknown descriptor; such a
// descriptor gives "".
std::string FileSystem::PathOf(int fd) const {
  const auto found = open_paths_.find(fd);
  return found == open_paths_.end() ? "" : found->second;
}

int FileSystem::Open(const std::string& path, unsigned flags, unsigned create_mode) {
  const int fd = Kept(Call::kOpen, path, DoOpen(path, flags, create_mode));
  // Descriptor 0 is valid, hence >=. Assignment replaces any older path under a reused number.
  if (fd >= 0) open_paths_[fd] = path;
  return fd;
}

int FileSystem::Close(int fd) {
  // Copied before the erase, because a failed close still needs the path for its record.
  const std::string path = PathOf(fd);
  open_paths_.erase(fd);
  return Kept(Call::kClose, path, DoClose(fd));
}

// The two inner calls may run in either order; that is harmless, as open_paths_ is private and a
// Do* override cannot change it.
int FileSystem::FStat(int fd, FileStatus& status) { return Kept(Call::kFStat, PathOf(fd), DoFStat(fd, status)); }

int FileSystem::Stat(const std::string& path, FileStatus& status) {
  return Kept(Call::kStat, path, DoStat(path, status));
}

int FileSystem::LStat(const std::string& path, FileStatus& status) {
  return Kept(Call::kLStat, path, DoLStat(path, status));
}

int64_t FileSystem::ReadAt(int fd, void* into, size_t size, int64_t offset) {
  return Kept(Call::kReadAt, PathOf(fd), DoReadAt(fd, into, size, offset));
}

int64_t FileSystem::WriteAt(int fd, const void* from, size_t size, int64_t offset) {
  return Kept(Call::kWriteAt, PathOf(fd), DoWriteAt(fd, from, size, offset));
}

int64_t FileSystem::Read(int fd, void* into, size_t size) {
  return Kept(Call::kRead, PathOf(fd), DoRead(fd, into, size));
}

int64_t FileSystem::Write(int fd, const void* from, size_t size) {
  return Kept(Call::kWrite, PathOf(fd), DoWrite(fd, from, size));
}

// A lock conflict is a negative result too, so each refused attempt replaces last_failure().
int FileSystem::LockRange(int fd, int64_t offset, int64_t length, LockKind kind) {
  return Kept(Call::kLockRange, PathOf(fd), DoLockRange(fd, offset, length, kind));
}

int FileSystem::ListDirectory(const std::string& path, std::vector<std::string>& names, std::vector<EntryKind>* kinds) {
  return Kept(Call::kListDirectory, path, DoListDirectory(path, names, kinds));
}

int FileSystem::MakeDirectory(const std::string& path, unsigned mode) {
  return Kept(Call::kMakeDirectory, path, DoMakeDirectory(path, mode));
}

int FileSystem::Unlink(const std::string& path) { return Kept(Call::kUnlink, path, DoUnlink(path)); }

int FileSystem::CurrentDirectory(std::string& path) {
  // The argument `path` is output only, so the record's path is empty and Describe() begins
  // "getcwd : ".
  return Kept(Call::kCurrentDirectory, std::string(), DoCurrentDirectory(path));
}

int FileSystem::ChangeDirectory(const std::string& path) {
  return Kept(Call::kChangeDirectory, path, DoChangeDirectory(path));
}

int FileSystem::FileSystemOf(int fd, int64_t& magic) {
  return Kept(Call::kFileSystemOf, PathOf(fd), DoFileSystemOf(fd, magic));
}

// posix_fadvise itself returns a positive error number, so DoDropCache must hand it over negated
// for Kept to see a failure.
int FileSystem::DropCache(int fd) { return Kept(Call::kDropCache, PathOf(fd), DoDropCache(fd)); }

int FileSystem::SyncData(int fd) { return Kept(Call::kSyncData, PathOf(fd), DoSyncData(fd)); }

int FileSystem::Truncate(int fd, int64_t length) { return Kept(Call::kTruncate, PathOf(fd), DoTruncate(fd, length)); }

int FileSystem::ReadLink(const std::string& path, std::string& target) {
  // A failure is recorded under the link's own path, not its target.
  return Kept(Call::kReadLink, path, DoReadLink(path, target));
}

}  // namespace fileseam
