// The operating-system seam: POSIX and Linux calls behind one table and plain
// results.
#include "boarddata/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/letter_case.h"

namespace boarddata::file_io {
namespace {

using base::SameIgnoringCase;

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealLock(int fd, struct flock* range) { return ::fcntl(fd, F_OFD_SETLK, range); }

constexpr Syscalls kReal = {
    RealOpen, ::close,   ::fstat,  ::stat,     ::lstat,    ::pread,
    ::pwrite, RealLock,  ::opendir, ::readdir, ::closedir, ::nanosleep,
    ::mkdir,  ::unlink,
};

const Syscalls* active = &kReal;
Failure last_failure;

// Keeps the failure and hands errno back, so call sites read as one line.
int Failed(std::string_view call, const std::string& path) {
  const int error = errno;
  last_failure.call = call;
  last_failure.path = path;
  last_failure.error = error;
  return error;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return System().lstat(path.c_str(), &st) == 0;
}

}  // namespace

const Syscalls& RealSyscalls() { return kReal; }
const Syscalls& System() { return *active; }
void UseSyscalls(const Syscalls* table) { active = table != nullptr ? table : &kReal; }
const Failure& LastFailure() { return last_failure; }

Opened OpenShared(const std::string& path, bool create) {
  struct Attempt { int flags; Access access; };
  const Attempt attempts[] = {
      {O_RDWR | (create ? O_CREAT : 0), Access::kReadWrite},
      {O_WRONLY, Access::kWriteOnly},
      {O_RDONLY, Access::kReadOnly},
  };
  Opened result;
  for (const Attempt& attempt : attempts) {
    int fd;
    do {
      fd = System().open(path.c_str(), attempt.flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    int error = fd < 0 ? Failed("open", path) : 0;
    if (fd >= 0) {
      struct stat st;
      if (System().fstat(fd, &st) != 0) {
        error = Failed("fstat", path);
      } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
      }
      if (error != 0) {
        System().close(fd);
        fd = -1;
      }
    }
    if (fd >= 0) {
      result.fd = fd;
      result.access = attempt.access;
      result.error = 0;
      return result;
    }
    if (result.error == 0) {
      result.error = error;
      result.read_write_refused = error;
    }
  }
  result.read_write_refused = 0;
  return result;
}

int Close(int fd, const std::string& path) {
  // Linux releases the descriptor even when close() reports EINTR, so it is
  // never retried; EINTR is not a failure of the file.
  if (System().close(fd) != 0 && errno != EINTR) return Failed("close", path);
  return 0;
}

Transfer ReadAt(int fd, const std::string& path, int64_t offset, std::span<uint8_t> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = System().pread(fd, into.data() + done, into.size() - done,
                                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {static_cast<int64_t>(done), Failed("pread", path)};
    if (n == 0) break;  // the file ends here
    done += static_cast<size_t>(n);
  }
  return {static_cast<int64_t>(done), 0};
}

Transfer WriteAt(int fd, const std::string& path, int64_t offset, std::span<const uint8_t> from) {
  size_t done = 0;
  while (done < from.size()) {
    const ssize_t n = System().pwrite(fd, from.data() + done, from.size() - done,
                                      static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {static_cast<int64_t>(done), Failed("pwrite", path)};
    // A transfer that moves nothing and reports nothing would repeat forever;
    // the caller reports the write as short.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return {static_cast<int64_t>(done), 0};
}

Transfer Length(int fd, const std::string& path) {
  struct stat st;
  if (System().fstat(fd, &st) != 0) return {0, Failed("fstat", path)};
  return {static_cast<int64_t>(st.st_size), 0};
}

LockResult TryLockRange(int fd, const std::string& path, int64_t offset, int64_t length,
                        bool exclusive) {
  struct flock range;
  std::memset(&range, 0, sizeof range);
  range.l_type = exclusive ? F_WRLCK : F_RDLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(offset);
  range.l_len = static_cast<off_t>(length);
  range.l_pid = 0;  // required for open-file-description locks
  int rc;
  do {
    rc = System().lock(fd, &range);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return {LockOutcome::kHeld, 0};
  if (errno == EAGAIN || errno == EACCES) return {LockOutcome::kBusy, 0};
  return {LockOutcome::kUnavailable, Failed("fcntl(F_OFD_SETLK)", path)};
}

Transfer LengthOfPath(const std::string& path) {
  struct stat st;
  if (System().stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {0, 0};
    return {0, Failed("stat", path)};
  }
  return {static_cast<int64_t>(st.st_size), 0};
}

bool Exists(const std::string& path) { return EntryExists(path); }

bool IsFileOrDirectory(const std::string& path) {
  struct stat st;
  if (System().stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

int MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    struct stat st;
    const bool there = part.empty() || System().stat(part.c_str(), &st) == 0;
    if (!there && System().mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return Failed("mkdir", part);
    }
    if (slash == std::string::npos) return 0;
  }
}

int MakeEmptyFile(const std::string& path) {
  const int fd = System().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Failed("open", path);
  return System().close(fd) == 0 ? 0 : Failed("close", path);
}

int RemoveFile(const std::string& path) {
  if (System().unlink(path.c_str()) != 0 && errno != ENOENT) return Failed("unlink", path);
  return 0;
}

std::string FindEntry(const std::string& directory, std::string_view name) {
  std::string exact = directory + "/" + std::string(name);
  if (EntryExists(exact)) return exact;
  // An empty directory part stands for the root, as in the path itself.
  DIR* dir = System().opendir((directory + "/").c_str());
  if (dir == nullptr) return exact;
  std::optional<std::string> best;
  while (const dirent* entry = System().readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  System().closedir(dir);
  return best ? directory + "/" + *best : exact;
}

void SleepMilliseconds(int milliseconds) {
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (System().nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace boarddata::file_io
