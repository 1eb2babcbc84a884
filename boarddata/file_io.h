// The operating-system seam of the library: every system call the library
// makes goes through these few functions (shared opens, positioned transfers,
// file length, open-file-description record locks, existence tests, the
// case-insensitive name lookup, and the sleep of the lock wait). Results carry
// the errno value instead of throwing; the callers turn them into messages.
#ifndef BOARDDATA_FILE_IO_H_
#define BOARDDATA_FILE_IO_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace boarddata::file_io {

enum class Access { kReadWrite, kWriteOnly, kReadOnly };

struct Opened {
  int fd = -1;           // -1 when every attempt failed
  Access access = Access::kReadWrite;
  int error = 0;         // errno of the first attempt when fd is -1
};

// Opens `path` read/write, falling back to write-only and then read-only,
// never exclusively (other processes keep full access). With `create`, a
// missing file is created empty (mode 0666 less the umask) by the first
// attempt. A directory is refused with EISDIR, whichever mode opened it.
Opened OpenShared(const std::string& path, bool create);

// 0, or the errno of close().
int Close(int fd);

struct Transfer {
  int64_t bytes = 0;  // bytes moved, or the file length for Length()
  int error = 0;      // errno, 0 on success
};

// One pread of `into.size()` bytes at `offset` (retried only on EINTR). A
// result shorter than asked means the file ended.
Transfer ReadAt(int fd, int64_t offset, std::span<uint8_t> into);

// One pwrite of all of `from` at `offset` (retried only on EINTR). The result
// may be shorter than asked (disk full, file size limit).
Transfer WriteAt(int fd, int64_t offset, std::span<const uint8_t> from);

// The file's length from fstat; the file position is not moved.
Transfer Length(int fd);
// The length of the file at path; a missing file has length 0.
Transfer LengthOfPath(const std::string& path);
// Whether anything exists at path (a symbolic link is not followed).
bool Exists(const std::string& path);

enum class LockOutcome {
  kHeld,         // the range is locked by this open file description
  kBusy,         // another open file description holds a conflicting lock
  kUnavailable,  // the file system cannot lock (ENOLCK, EINVAL, ...)
};

// One non-blocking attempt at an open-file-description lock of `length`
// bytes at `offset`: exclusive, or shared for a read-only descriptor. The
// lock goes away when the descriptor is closed.
LockOutcome TryLockRange(int fd, int64_t offset, int64_t length, bool exclusive);

// True when `path` names a regular file or a directory. Other kinds of entry
// (devices, pipes, sockets) and missing entries give false.
bool IsFileOrDirectory(const std::string& path);

// `directory` + "/" + the entry name for `name`: `name` itself when an entry
// of exactly that name exists, otherwise the first entry (in byte order)
// whose name equals it without regard to ASCII letter case, otherwise `name`.
// An unreadable directory gives `name`.
std::string FindEntry(const std::string& directory, std::string_view name);

// Sleeps `milliseconds` with nanosleep, or calls the hook set below instead.
void SleepMilliseconds(int milliseconds);

// Replaces the sleep (tests count lock-wait steps without sleeping); nullptr
// restores nanosleep.
void SetSleepHook(void (*hook)(int milliseconds));

// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace boarddata::file_io

#endif  // BOARDDATA_FILE_IO_H_
