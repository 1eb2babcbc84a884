// The file calls made for real.
#include "fileseam/system_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace fileseam {
namespace {

// What a directory entry's type says; a link or an unknown type says nothing.
EntryKind KindOfEntry(unsigned char type) {
  switch (type) {
    case DT_REG: return EntryKind::kFile;
    case DT_DIR: return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN: return EntryKind::kMissing;
    default: return EntryKind::kOther;
  }
}

// One count for the whole process. Relaxed order is enough because only the total matters and no
// other data is published through it.
std::atomic<uint64_t> calls{0};

// Counts the call; so every Do* starts with it.
void Count() { calls.fetch_add(1, std::memory_order_relaxed); }

// The read-write test comes before the write test: a read-write open also has the write bit, and
// would otherwise end up as O_WRONLY. With neither bit the open is read-only. For example
// kReadWrite | kCreate gives O_RDWR | O_CREAT | O_CLOEXEC.
int SystemFlags(unsigned flags) {
  int out = (flags & kReadWrite) == kReadWrite ? O_RDWR : (flags & kWrite) != 0 ? O_WRONLY : O_RDONLY;
  if ((flags & kCreate) != 0) out |= O_CREAT;
  if ((flags & kTruncate) != 0) out |= O_TRUNC;
  if ((flags & kAppend) != 0) out |= O_APPEND;
  if ((flags & kNonBlocking) != 0) out |= O_NONBLOCK;
  if ((flags & kNoFollow) != 0) out |= O_NOFOLLOW;
  if ((flags & kExclusive) != 0) out |= O_EXCL;
  // Close-on-exec is added to each open, so that a program started by this process does not
  // inherit the descriptor and the locks that hang on it.
  return out | O_CLOEXEC;
}

// A regular file has no test of its own: it is what remains when the other types are ruled out.
EntryType TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return EntryType::kDirectory;
  if (S_ISFIFO(mode)) return EntryType::kFifo;
  if (S_ISCHR(mode)) return EntryType::kCharacterDevice;
  if (S_ISBLK(mode)) return EntryType::kBlockDevice;
  if (S_ISSOCK(mode)) return EntryType::kSocket;
  if (S_ISLNK(mode)) return EntryType::kSymbolicLink;
  return EntryType::kRegular;
}

FileStatus StatusOf(const struct stat& info) {
  FileStatus status;
  status.type = TypeOf(info.st_mode);
  status.kind = EntryKindOf(status.type);
  status.links = static_cast<uint64_t>(info.st_nlink);
  status.size = static_cast<int64_t>(info.st_size);
  status.device = static_cast<uint64_t>(info.st_dev);
  status.inode = static_cast<uint64_t>(info.st_ino);
  // Keeps the permission, setuid, setgid and sticky bits and drops the type bits, which
  // status.type already carries: 0100644 becomes 0644.
  status.mode = static_cast<unsigned>(info.st_mode) & 07777u;
  status.owner = static_cast<uint32_t>(info.st_uid);
  status.group = static_cast<uint32_t>(info.st_gid);
  status.modified_s = static_cast<int64_t>(info.st_mtim.tv_sec);
  return status;
}

// `info` comes by reference and is read only after rc shows success, since a failed call leaves
// the caller's buffer unset. On failure `status` keeps its old value.
int Status(int rc, const struct stat& info, FileStatus& status) {
  if (rc != 0) return -errno;
  status = StatusOf(info);
  return 0;
}

// For the read and write calls: a short count, or 0 at the end of a file, is passed on as it is.
// An interrupted call is not repeated here but comes back as -EINTR.
int64_t Moved(ssize_t n) { return n < 0 ? -errno : static_cast<int64_t>(n); }

class RealFileSystem final : public FileSystem {
 protected:
  int DoOpen(const std::string& path, unsigned flags, unsigned create_mode) override {
    Count();
    const int fd = ::open(path.c_str(), SystemFlags(flags), static_cast<mode_t>(create_mode));
    return fd < 0 ? -errno : fd;
  }
  int DoClose(int fd) override {
    Count();
    // Not repeated on EINTR: Linux has released the descriptor by then, and a second close could
    // hit a file that another thread has just opened under the same number.
    return ::close(fd) == 0 ? 0 : -errno;
  }
  int DoFStat(int fd, FileStatus& status) override {
    Count();
    struct stat info;
    return Status(::fstat(fd, &info), info, status);
  }
  int DoStat(const std::string& path, FileStatus& status) override {
    Count();
    struct stat info;
    return Status(::stat(path.c_str(), &info), info, status);
  }
  int DoLStat(const std::string& path, FileStatus& status) override {
    Count();
    struct stat info;
    return Status(::lstat(path.c_str(), &info), info, status);
  }
  int64_t DoReadAt(int fd, void* into, size_t size, int64_t offset) override {
    Count();
    return Moved(::pread(fd, into, size, static_cast<off_t>(offset)));
  }
  int64_t DoWriteAt(int fd, const void* from, size_t size, int64_t offset) override {
    Count();
    return Moved(::pwrite(fd, from, size, static_cast<off_t>(offset)));
  }
  int64_t DoRead(int fd, void* into, size_t size) override {
    Count();
    return Moved(::read(fd, into, size));
  }
  int64_t DoWrite(int fd, const void* from, size_t size) override {
    Count();
    return Moved(::write(fd, from, size));
  }
  // The lock belongs to the open file, not to the process, so two opens of one file within the
  // process also exclude each other. The call never waits: a conflict comes back at once as an
  // error. A length of 0 reaches to the end of the file however far it grows.
  int DoLockRange(int fd, int64_t offset, int64_t length, LockKind kind) override {
    Count();
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;  // required for open-file-description locks
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0 ? 0 : -errno;
  }
  int DoListDirectory(const std::string& path, std::vector<std::string>& names,
                      std::vector<EntryKind>* kinds) override {
    Count();
    // getdents64 on a descriptor of its own rather than opendir, which
    // takes an fstat of the directory first that nothing here needs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    // The entries are read in place as dirent64, so the buffer needs that type's alignment.
    alignas(dirent64) char buffer[32768];
    int error = 0;
    for (;;) {
      const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // Saved now because the close below may overwrite errno. Names gathered before the failure
      // stay in `names`.
      if (got < 0) error = errno;
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
          // The name is copied out, as the next getdents64 overwrites the buffer. `names` and
          // `kinds` grow together, so equal indexes mean the same entry, provided the caller
          // passes both at equal length.
          names.emplace_back(name);
          if (kinds) kinds->push_back(KindOfEntry(entry->d_type));
        }
        // Records differ in length; d_reclen, not sizeof, leads to the next one.
        at += entry->d_reclen;
      }
    }
    ::close(fd);
    return -error;
  }
  int DoMakeDirectory(const std::string& path, unsigned mode) override {
    Count();
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : -errno;
  }
  int DoUnlink(const std::string& path) override {
    Count();
    return ::unlink(path.c_str()) == 0 ? 0 : -errno;
  }
  int DoCurrentDirectory(std::string& path) override {
    Count();
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return -errno;
    path = buffer;
    return 0;
  }
  int DoChangeDirectory(const std::string& path) override {
    Count();
    return ::chdir(path.c_str()) == 0 ? 0 : -errno;
  }
  int DoReadLink(const std::string& path, std::string& target) override {
    Count();
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0) return -errno;
    // readlink cuts a long target without an error and adds no terminator. A completely filled
    // buffer may therefore hold a cut target and is refused.
    if (static_cast<size_t>(length) == sizeof buffer) return -ENAMETOOLONG;
    target.assign(buffer, static_cast<size_t>(length));
    return 0;
  }
  int DoFileSystemOf(int fd, int64_t& magic) override {
    Count();
    struct statfs info;
    if (::fstatfs(fd, &info) != 0) return -errno;
    magic = static_cast<int64_t>(info.f_type);
    return 0;
  }
  // Offset 0 with length 0 means the whole file. Pages not yet written out are not dropped by this
  // advice.
  int DoDropCache(int fd) override {
    Count();
    // posix_fadvise answers with the error number itself, not errno.
    return -::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  }
  int DoSyncData(int fd) override {
    Count();
    return ::fdatasync(fd) == 0 ? 0 : -errno;
  }
  int DoTruncate(int fd, int64_t length) override {
    Count();
    // Setting the same length again is harmless, so an interrupted call is simply repeated; other
    // errors are returned.
    for (;;) {
      if (::ftruncate(fd, static_cast<off_t>(length)) == 0) return 0;
      if (errno != EINTR) return -errno;
    }
  }
};

}  // namespace

// Built on first use, which C++ makes safe between threads, and shared by all callers.
FileSystem& SystemFileSystem() {
  static RealFileSystem files;
  return files;
}

// The count covers the whole process, so a test compares two readings. A directory listing counts
// once, however many system calls it takes.
uint64_t SystemFileCalls() { return calls.load(std::memory_order_relaxed); }

}  // namespace fileseam
