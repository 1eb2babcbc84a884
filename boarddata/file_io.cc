// The library's file operations over the file seam, and the lock wait's
// sleep (the one system call of the library that is not a file call).
#include "boarddata/file_io.h"

#include <cerrno>
#include <ctime>

#include "fileseam/find_path.h"
#include "fileseam/system_file_system.h"

namespace boarddata::file_io {
namespace {

using fileseam::FileStatus;

// Carries out the file operations through whichever file system is active, the system's own when
// the pointer is null. Calls on that seam return a negative errno on failure, and the functions
// here turn it into a positive one in their result instead of throwing. Calls interrupted by a
// signal are repeated where repeating is right, and partial transfers are continued. The
// replaceable file system and sleep are plain process-wide pointers, not owned here.
fileseam::FileSystem* active = nullptr;
void (*active_sleep)(int milliseconds) = nullptr;

bool EntryExists(const std::string& path) {
  FileStatus status;
  // LStat looks at the link itself, so a symbolic link whose target is gone still counts as
  // existing.
  return Files().LStat(path, status) == 0;
}

}  // namespace

// Looked up anew at each call, so a replacement takes effect at once. A descriptor belongs to the
// file system that opened it and must not be used after a switch.
fileseam::FileSystem& Files() { return active != nullptr ? *active : fileseam::SystemFileSystem(); }
void UseFileSystem(fileseam::FileSystem* files) { active = files; }
const fileseam::CallFailure& LastFailure() { return Files().last_failure(); }
void UseSleep(void (*sleep)(int milliseconds)) { active_sleep = sleep; }

Opened OpenShared(const std::string& path, bool create) {
  struct Attempt {
    unsigned flags;
    Access access;
  };
  // Widest access first. Only the first attempt may create the file; the later ones find what is
  // already there.
  const Attempt attempts[] = {
      {fileseam::kReadWrite | (create ? fileseam::kCreate : 0u), Access::kReadWrite},
      {fileseam::kWrite, Access::kWriteOnly},
      {fileseam::kRead, Access::kReadOnly},
  };
  fileseam::FileSystem& files = Files();
  Opened result;
  for (const Attempt& attempt : attempts) {
    int fd;
    do {
      fd = files.Open(path, attempt.flags, 0666);
    } while (fd == -EINTR);
    int error = fd < 0 ? -fd : 0;
    // Only a read-only open can succeed on a directory (one for writing
    // fails with EISDIR), so only that one is looked at again.
    if (fd >= 0 && attempt.access == Access::kReadOnly) {
      FileStatus status;
      if (const int rc = files.FStat(fd, status); rc != 0) {
        error = -rc;
      } else if (status.kind == fileseam::EntryKind::kDirectory) {
        error = EISDIR;
      }
      if (error != 0) {
        // The open itself succeeded, so the refused descriptor must be given back here or it would
        // leak.
        files.Close(fd);
        fd = -1;
      }
    }
    if (fd >= 0) {
      result.fd = fd;
      result.access = attempt.access;
      // read_write_refused is left as it stands: if read/write failed with EACCES and read-only
      // worked, the caller gets a descriptor, kReadOnly and EACCES as the reason.
      result.error = 0;
      return result;
    }
    // Keeps the first failure only, as the errors of the narrower attempts say less about why the
    // file could not be used.
    if (result.error == 0) {
      result.error = error;
      result.read_write_refused = error;
    }
    // Nothing at the path (or no directory above it): no narrower access
    // finds it either.
    if (error == ENOENT) break;
  }
  // This field explains a narrower open that succeeded; with no descriptor, error alone carries
  // the reason.
  result.read_write_refused = 0;
  return result;
}

int Close(int fd) {
  // Linux releases the descriptor even when close() reports EINTR, so it is
  // never retried; EINTR is not a failure of the file.
  const int rc = Files().Close(fd);
  return rc != 0 && rc != -EINTR ? -rc : 0;
}

int SyncData(int fd) {
  int rc;
  do {
    rc = Files().SyncData(fd);
  } while (rc == -EINTR);
  return -rc;
}

int Truncate(int fd, int64_t length) {
  int rc;
  do {
    rc = Files().Truncate(fd, length);
  } while (rc == -EINTR);
  return -rc;
}

Transfer ReadAt(int fd, int64_t offset, std::span<uint8_t> into) {
  fileseam::FileSystem& files = Files();
  size_t done = 0;
  while (done < into.size()) {
    // Moves on by what has already arrived. Asking for 42 bytes at offset 0 of a 20-byte file
    // gives 20, then 0 at offset 20, and the result is 20 bytes with no error.
    const int64_t n = files.ReadAt(fd, into.data() + done, into.size() - done, offset + static_cast<int64_t>(done));
    if (n == -EINTR) continue;
    // Bytes read before the error are still counted in the result.
    if (n < 0) return {static_cast<int64_t>(done), static_cast<int>(-n)};
    if (n == 0) break;  // the file ends here
    done += static_cast<size_t>(n);
  }
  return {static_cast<int64_t>(done), 0};
}

Transfer WriteAt(int fd, int64_t offset, std::span<const uint8_t> from) {
  size_t done = 0;
  while (done < from.size()) {
    // With 4096 bytes to write and room for 100, the first round moves 100 and the second reports
    // EFBIG, so the result is 100 bytes with that error.
    const Transfer moved = WriteSomeAt(fd, offset + static_cast<int64_t>(done), from.subspan(done));
    done += static_cast<size_t>(moved.bytes);
    if (moved.error != 0) return {static_cast<int64_t>(done), moved.error};
    // A transfer that moves nothing and reports nothing would repeat forever;
    // the caller reports the write as short.
    if (moved.bytes == 0) break;
  }
  return {static_cast<int64_t>(done), 0};
}

Transfer WriteSomeAt(int fd, int64_t offset, std::span<const uint8_t> from) {
  int64_t n;
  do {
    n = Files().WriteAt(fd, from.data(), from.size(), offset);
  } while (n == -EINTR);
  if (n < 0) return {0, static_cast<int>(-n)};
  return {n, 0};
}

Transfer Length(int fd) {
  FileStatus status;
  if (const int rc = Files().FStat(fd, status); rc != 0) return {0, -rc};
  return {status.size, 0};
}

LockResult TryLockRange(int fd, int64_t offset, int64_t length, fileseam::LockKind kind) {
  int rc;
  do {
    rc = Files().LockRange(fd, offset, length, kind);
  } while (rc == -EINTR);
  if (rc == 0) return {LockOutcome::kHeld, 0};
  // Either errno may report a conflicting lock. This is a reason to try again later, so it is kept
  // apart from a file system that cannot lock; any waiting is left to the caller.
  if (rc == -EAGAIN || rc == -EACCES) return {LockOutcome::kBusy, 0};
  return {LockOutcome::kUnavailable, -rc};
}

Transfer LengthOfPath(const std::string& path) {
  FileStatus status;
  if (const int rc = Files().Stat(path, status); rc != 0) {
    // Stat follows links, so a link to a missing target also has length 0.
    if (rc == -ENOENT) return {0, 0};
    return {0, -rc};
  }
  return {status.size, 0};
}

bool Exists(const std::string& path) { return EntryExists(path); }

bool IsFileOrDirectory(const std::string& path) {
  FileStatus status;
  if (Files().Stat(path, status) != 0) return false;
  return status.kind == fileseam::EntryKind::kFile || status.kind == fileseam::EntryKind::kDirectory;
}

int MakeDirectories(const std::string& path) {
  fileseam::FileSystem& files = Files();
  // Starts at 1 to pass over a leading slash. For "/a/b" the parts are "/a" and then "/a/b", the
  // last one when no further slash is found.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    FileStatus status;
    const bool there = part.empty() || files.Stat(part, status) == 0;
    if (!there) {
      const int rc = files.MakeDirectory(part, 0777);
      // Another process may have made the directory since the Stat, so EEXIST is accepted.
      if (rc != 0 && rc != -EEXIST) return -rc;
    }
    if (slash == std::string::npos) return 0;
  }
}

int MakeEmptyFile(const std::string& path) {
  fileseam::FileSystem& files = Files();
  const int fd = files.Open(path, fileseam::kWrite | fileseam::kCreate | fileseam::kTruncate, 0666);
  if (fd < 0) return -fd;
  // A failed close is reported too, not only a failed open.
  return -files.Close(fd);
}

int RemoveFile(const std::string& path) {
  const int rc = Files().Unlink(path);
  return rc != 0 && rc != -ENOENT ? -rc : 0;
}

std::string FindEntry(const std::string& directory, std::string_view name) {
  return fileseam::FindEntry(Files(), directory, name);
}

void SleepMilliseconds(int milliseconds) {
  if (active_sleep != nullptr) return active_sleep(milliseconds);
  // The nanosecond part must stay below one second, hence the split: 1500 ms becomes 1 s and
  // 500000000 ns.
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep stores the time left in wait, so the next round sleeps only the
  // remainder.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::string ErrorText(int error) { return fileseam::ErrorText(error); }

}  // namespace boarddata::file_io
