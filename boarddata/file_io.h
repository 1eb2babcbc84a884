// The library's file operations, over the one file seam (fileseam/): the
// few operations the record engine needs (shared opens, whole positioned
// transfers, file length, open-file-description record locks, existence
// tests, the case-blind name look-up) and the sleep of the lock wait. The
// file system they use is the library's current one, the real one unless a
// test puts in another (an in-memory one, fileseam/testing/). Results carry
// the errno value instead of throwing; every failed call is also kept as the
// file system's last failure (call, path, errno), so a test or a message can
// say exactly what failed.
#ifndef BOARDDATA_FILE_IO_H_
#define BOARDDATA_FILE_IO_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fileseam/call_failure.h"
#include "fileseam/file_system.h"

namespace boarddata::file_io {

// The file system in use; `files` replaces it (nullptr puts the real one
// back). It must outlive its use.
fileseam::FileSystem& Files();
void UseFileSystem(fileseam::FileSystem* files);

// The last call of the file system in use that failed: its name ("pwrite"),
// the path it was made for, and errno. Kept for tests and diagnosis.
const fileseam::CallFailure& LastFailure();

// The lock wait's sleep; `sleep` replaces it (nullptr puts nanosleep back).
void UseSleep(void (*sleep)(int milliseconds));

enum class Access { kReadWrite, kWriteOnly, kReadOnly };

struct Opened {
  int fd = -1;  // -1 when every attempt failed
  Access access = Access::kReadWrite;
  int error = 0;  // errno of the first attempt when fd is -1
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
int Close(int fd);

// 0, or the errno of fdatasync() (EINTR is retried).
int SyncData(int fd);

// 0, or the errno of ftruncate() setting the open file's length (EINTR is
// retried).
int Truncate(int fd, int64_t length);

struct Transfer {
  int64_t bytes = 0;  // bytes moved, or the file length for Length()
  int error = 0;      // errno, 0 on success
};

// Reads `into.size()` bytes at `offset`, continuing after a partial transfer
// until the file ends (EINTR is retried). A result shorter than asked means
// the file ended.
Transfer ReadAt(int fd, int64_t offset, std::span<uint8_t> into);

// Writes all of `from` at `offset`: a partial transfer is continued with the
// rest until the whole is written or the system reports an error (EINTR is
// retried). `bytes` is what reached the file before an error.
Transfer WriteAt(int fd, int64_t offset, std::span<const uint8_t> from);

// One positioned transfer of `from` at `offset` (EINTR is retried): `bytes`
// is what the system took, which may be less than asked.
Transfer WriteSomeAt(int fd, int64_t offset, std::span<const uint8_t> from);

// The file's length from fstat; the file position is not moved.
Transfer Length(int fd);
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
// bytes at `offset`, of the kind asked for. The lock goes away when the
// descriptor is closed.
LockResult TryLockRange(int fd, int64_t offset, int64_t length, fileseam::LockKind kind);

// True when `path` names a regular file or a directory. Other kinds of entry
// (devices, pipes, sockets) and missing entries give false.
bool IsFileOrDirectory(const std::string& path);

// `directory` + "/" + the entry name for `name`: `name` itself when an entry
// of exactly that name exists, otherwise the first entry (in byte order)
// whose name equals it without regard to the board's letter case (code page
// 437, base/letter_case.h), otherwise `name`. An unreadable directory gives
// `name`. (fileseam::FindEntry.)
std::string FindEntry(const std::string& directory, std::string_view name);

// For the sysop tool's sample board, the only writer that lays files down:
// makes `path` and every missing directory above it (mode 0777 less the
// umask), makes the file at `path` empty (created when missing), removes it
// (a missing file is no error). Each returns 0 or errno.
int MakeDirectories(const std::string& path);
int MakeEmptyFile(const std::string& path);
int RemoveFile(const std::string& path);

// Sleeps `milliseconds` (nanosleep, or the sleep a test put in).
void SleepMilliseconds(int milliseconds);

// The system's text for an errno value (fileseam::ErrorText).
std::string ErrorText(int error);

}  // namespace boarddata::file_io

#endif  // BOARDDATA_FILE_IO_H_
