// The operating-system seam of the library: every system call the library
// makes goes through one table of function pointers (Syscalls), which a test
// can replace with a fake to inject faults (EIO, ENOSPC, short writes,
// ENOLCK, EROFS) in-process. Above the table sit the few operations the
// record engine needs (shared opens, whole positioned transfers, file length,
// open-file-description record locks, existence tests, the case-insensitive
// name lookup, the sleep of the lock wait). Results carry the errno value
// instead of throwing; every failed call is also kept as the last failure
// (call, path, errno), so a test or a message can say exactly what failed.
#ifndef BOARDDATA_FILE_IO_H_
#define BOARDDATA_FILE_IO_H_

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace boarddata::file_io {

// The system calls, shaped as the calls themselves: -1 (or nullptr) and errno
// on failure. `lock` is fcntl with F_OFD_SETLK.
struct Syscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  ssize_t (*pread)(int fd, void* into, size_t size, off_t offset);
  ssize_t (*pwrite)(int fd, const void* from, size_t size, off_t offset);
  int (*lock)(int fd, struct flock* range);
  DIR* (*opendir)(const char* path);
  dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
  int (*nanosleep)(const timespec* wait, timespec* left);
  int (*mkdir)(const char* path, mode_t mode);
  int (*unlink)(const char* path);
};

// The real calls.
const Syscalls& RealSyscalls();

// The table in use; `table` replaces it (nullptr puts the real one back). The
// table must outlive its use.
const Syscalls& System();
void UseSyscalls(const Syscalls* table);

// The last system call that failed: its name ("pwrite"), the path it was
// made for, and errno. Kept for tests and diagnosis; reset by nothing.
struct Failure {
  std::string_view call;
  std::string path;
  int error = 0;
};
const Failure& LastFailure();

enum class Access { kReadWrite, kWriteOnly, kReadOnly };

struct Opened {
  int fd = -1;           // -1 when every attempt failed
  Access access = Access::kReadWrite;
  int error = 0;         // errno of the first attempt when fd is -1
  // errno of the read/write attempt when a later, narrower attempt opened the
  // file (EACCES, EROFS): why the file cannot be written, or read.
  int read_write_refused = 0;
};

// Opens `path` read/write, falling back to write-only and then read-only,
// never exclusively (other processes keep full access). With `create`, a
// missing file is created empty (mode 0666 less the umask) by the first
// attempt. A directory is refused with EISDIR, whichever mode opened it.
Opened OpenShared(const std::string& path, bool create);

// 0, or the errno of close().
int Close(int fd, const std::string& path);

struct Transfer {
  int64_t bytes = 0;  // bytes moved, or the file length for Length()
  int error = 0;      // errno, 0 on success
};

// Reads `into.size()` bytes at `offset`, continuing after a partial transfer
// until the file ends (EINTR is retried). A result shorter than asked means
// the file ended.
Transfer ReadAt(int fd, const std::string& path, int64_t offset, std::span<uint8_t> into);

// Writes all of `from` at `offset`: a partial transfer is continued with the
// rest until the whole is written or the system reports an error (EINTR is
// retried). `bytes` is what reached the file before an error.
Transfer WriteAt(int fd, const std::string& path, int64_t offset, std::span<const uint8_t> from);

// The file's length from fstat; the file position is not moved.
Transfer Length(int fd, const std::string& path);
// The length of the file at path; a missing file has length 0.
Transfer LengthOfPath(const std::string& path);
// Whether anything exists at path (a symbolic link is not followed).
bool Exists(const std::string& path);

enum class LockOutcome {
  kHeld,         // the range is locked by this open file description
  kBusy,         // another open file description holds a conflicting lock
  kUnavailable,  // the file system cannot lock (ENOLCK, EOPNOTSUPP, ...)
};

struct LockResult {
  LockOutcome outcome = LockOutcome::kHeld;
  int error = 0;  // errno when the lock is unavailable
};

// One non-blocking attempt at an open-file-description lock of `length`
// bytes at `offset`, exclusive or shared. The lock goes away when the
// descriptor is closed.
LockResult TryLockRange(int fd, const std::string& path, int64_t offset, int64_t length,
                        bool exclusive);

// True when `path` names a regular file or a directory. Other kinds of entry
// (devices, pipes, sockets) and missing entries give false.
bool IsFileOrDirectory(const std::string& path);

// `directory` + "/" + the entry name for `name`: `name` itself when an entry
// of exactly that name exists, otherwise the first entry (in byte order)
// whose name equals it without regard to ASCII letter case, otherwise `name`.
// An unreadable directory gives `name`.
std::string FindEntry(const std::string& directory, std::string_view name);

// For the sysop tool's sample board, the only writer that lays files down:
// makes `path` and every missing directory above it (mode 0777 less the
// umask), makes the file at `path` empty (created when missing), removes it
// (a missing file is no error). Each returns 0 or errno.
int MakeDirectories(const std::string& path);
int MakeEmptyFile(const std::string& path);
int RemoveFile(const std::string& path);

// Sleeps `milliseconds` through the table's nanosleep.
void SleepMilliseconds(int milliseconds);

// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace boarddata::file_io

#endif  // BOARDDATA_FILE_IO_H_
