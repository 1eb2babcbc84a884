// The operating-system seam: POSIX and Linux calls behind plain results.
#include "boarddata/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "base/letter_case.h"

namespace boarddata::file_io {
namespace {

void (*sleep_hook)(int) = nullptr;

using base::SameIgnoringCase;

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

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
      fd = open(path.c_str(), attempt.flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      struct stat st;
      if (fstat(fd, &st) != 0) {
        error = errno;
      } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
      }
      if (error != 0) {
        close(fd);
        fd = -1;
      }
    }
    if (fd >= 0) {
      result.fd = fd;
      result.access = attempt.access;
      result.error = 0;
      return result;
    }
    if (result.error == 0) result.error = error;
  }
  return result;
}

int Close(int fd) {
  // Linux releases the descriptor even when close() reports EINTR, so it is
  // never retried; EINTR is not a failure of the file.
  if (close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

Transfer ReadAt(int fd, int64_t offset, std::span<uint8_t> into) {
  ssize_t n;
  do {
    n = pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return {0, errno};
  return {n, 0};
}

Transfer WriteAt(int fd, int64_t offset, std::span<const uint8_t> from) {
  ssize_t n;
  do {
    n = pwrite(fd, from.data(), from.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return {0, errno};
  return {n, 0};
}

Transfer Length(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return {0, errno};
  return {static_cast<int64_t>(st.st_size), 0};
}

LockOutcome TryLockRange(int fd, int64_t offset, int64_t length, bool exclusive) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return LockOutcome::kHeld;
  if (errno == EAGAIN || errno == EACCES) return LockOutcome::kBusy;
  return LockOutcome::kUnavailable;
}

Transfer LengthOfPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {0, errno == ENOENT ? 0 : errno};
  return {static_cast<int64_t>(st.st_size), 0};
}

bool Exists(const std::string& path) { return EntryExists(path); }

bool IsFileOrDirectory(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

std::string FindEntry(const std::string& directory, std::string_view name) {
  std::string exact = directory + "/" + std::string(name);
  if (EntryExists(exact)) return exact;
  // An empty directory part stands for the root, as in the path itself.
  DIR* dir = opendir((directory + "/").c_str());
  if (dir == nullptr) return exact;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(dir);
  return best ? directory + "/" + *best : exact;
}

void SleepMilliseconds(int milliseconds) {
  if (sleep_hook != nullptr) {
    sleep_hook(milliseconds);
    return;
  }
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void SetSleepHook(void (*hook)(int milliseconds)) { sleep_hook = hook; }

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace boarddata::file_io
