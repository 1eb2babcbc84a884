// Locks on files shared between nodes and the whole-file update, on the
// file seam's one-attempt lock, with the kit's wait between attempts.
#include "doorkit/shared_file.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "doorkit/file_names.h"
#include "doorkit/os/platform.h"
#include "doorkit/session/active_session.h"
#include "fileseam/call_failure.h"
#include "fileseam/file_system.h"
#include "fileseam/file_system_type.h"

namespace doorkit {
namespace {

constexpr std::string_view kPart = "LockFile SUB.";

fileseam::FileSystem& Files() { return *CurrentPlatform().files; }

SharedFileResult Failed(const std::string& path, std::string call, int negative_errno) {
  return {SharedFileResult::Outcome::kFailed, path, std::move(call), -negative_errno};
}

// Whether this file's reads may come from a cache another machine's write
// has not reached: a network or FUSE file system, or one that cannot be
// told (then the cache is dropped, as the board library does).
bool MayReadStale(int fd) {
  int64_t magic = 0;
  if (Files().FileSystemOf(fd, magic) != 0) return true;
  return fileseam::FileSystemTypeOf(magic).may_read_stale;
}

// One sleep between attempts, in the kit's wait when there is a session.
// Inside the end hook that wait comes back at once when the caller has gone
// (nobody to pause for): the rest is slept on the clock, for the other
// node still has to let the lock go, and the hook's save is worth the wait.
void PauseBetweenAttempts(int64_t ms, const std::string& path) {
  Clock& clock = *CurrentPlatform().clock;
  const int64_t until = clock.NowMs() + ms;
  if (Session* session = ActiveSession()) session->PauseWatchingLimits(ms, kPart, "the lock on " + path);
  const int64_t now = clock.NowMs();
  if (now < until) clock.SleepMs(until - now);
}

// Asks for the lock on `fd` until it is had or `wait` runs out.
SharedFileResult WaitForLock(int fd, const std::string& path, LockMode mode, std::chrono::milliseconds wait,
                             int64_t offset, int64_t length) {
  const fileseam::LockKind kind =
      mode == LockMode::kExclusive ? fileseam::LockKind::kExclusive : fileseam::LockKind::kShared;
  Clock& clock = *CurrentPlatform().clock;
  const int64_t start = clock.NowMs();
  int64_t give_up = start + std::max<int64_t>(0, wait.count());
  // Inside the end hook the wait is one of the hook's, within its time.
  if (Session* session = ActiveSession()) give_up = std::max(start, session->WaitEndMs(give_up));
  for (;;) {
    const int rc = Files().LockRange(fd, offset, length, kind);
    if (rc == 0) return {SharedFileResult::Outcome::kDone, path, "", 0};
    if (rc != -EAGAIN && rc != -EACCES && rc != -EINTR) return Failed(path, "lock", rc);
    const int64_t now = clock.NowMs();
    if (now >= give_up) {
      return {SharedFileResult::Outcome::kTimedOut, path, "lock", 0, give_up - start};
    }
    PauseBetweenAttempts(std::min<int64_t>(kLockRetryMs.count(), give_up - now), path);
  }
}

// Opens and locks; the descriptor in `fd` (-1 when the result is not done).
SharedFileResult OpenLocked(const std::string& path, LockMode mode, std::chrono::milliseconds wait, int64_t offset,
                            int64_t length, int& fd, bool& stale) {
  fd = -1;
  const unsigned flags = mode == LockMode::kExclusive ? fileseam::kReadWrite | fileseam::kCreate : fileseam::kRead;
  const int opened = Files().Open(path, flags, 0644);
  if (opened < 0) return Failed(path, "open", opened);
  SharedFileResult result = WaitForLock(opened, path, mode, wait, offset, length);
  if (!result.ok()) {
    Files().Close(opened);
    return result;
  }
  stale = MayReadStale(opened);
  // The next read fetches what the last holder of the lock stored.
  if (stale) Files().DropCache(opened);
  fd = opened;
  return result;
}

}  // namespace

std::string SharedFileResult::Describe() const {
  switch (outcome) {
    case Outcome::kDone: return "";
    case Outcome::kTimedOut:
      return "cannot lock " + path + ": another node held it for " + std::to_string(waited_ms) + " ms";
    case Outcome::kFailed: return "cannot " + call + " " + path + ": " + fileseam::ErrorText(error);
  }
  return "";
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      sync_before_release_(other.sync_before_release_),
      result_(std::move(other.result_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    sync_before_release_ = other.sync_before_release_;
    result_ = std::move(other.result_);
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  // What the door wrote while it held the lock reaches the servers before
  // the next machine may lock and read.
  if (sync_before_release_) {
    if (const int rc = Files().SyncData(fd); rc != 0) result_ = Failed(result_.path, "fdatasync", rc);
  }
  if (const int rc = Files().Close(fd); rc != 0 && result_.ok()) result_ = Failed(result_.path, "close", rc);
}

FileLock LockFile(const std::string& path, LockMode mode, std::chrono::milliseconds wait, int64_t offset,
                  int64_t length) {
  FileLock lock;
  bool stale = false;
  lock.result_ = OpenLocked(PathForName(path), mode, wait, offset, length, lock.fd_, stale);
  lock.sync_before_release_ = stale && mode == LockMode::kExclusive;
  return lock;
}

SharedFileResult UpdateWholeFile(const std::string& path, const std::function<void(std::string& bytes)>& change,
                                 std::chrono::milliseconds wait) {
  const std::string found = PathForName(path);
  int fd = -1;
  bool stale = false;
  SharedFileResult result = OpenLocked(found, LockMode::kExclusive, wait, 0, 0, fd, stale);
  if (!result.ok()) return result;
  // The descriptor (and with it the lock) goes on every way out.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) Files().Close(fd);
    }
  } closer{fd};

  std::string bytes;
  char buffer[65536];
  for (int64_t at = 0;;) {
    const int64_t got = Files().ReadAt(fd, buffer, sizeof buffer, at);
    if (got == -EINTR) continue;
    if (got < 0) return Failed(found, "pread", static_cast<int>(got));
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    at += got;
  }
  const std::string before = bytes;
  change(bytes);
  if (bytes == before) return result;

  for (size_t at = 0; at < bytes.size();) {
    const int64_t put = Files().WriteAt(fd, bytes.data() + at, bytes.size() - at, static_cast<int64_t>(at));
    if (put == -EINTR) continue;
    if (put <= 0) return Failed(found, "pwrite", put < 0 ? static_cast<int>(put) : -EIO);
    at += static_cast<size_t>(put);
  }
  if (const int rc = Files().Truncate(fd, static_cast<int64_t>(bytes.size())); rc != 0) {
    return Failed(found, "ftruncate", rc);
  }
  if (stale) {
    if (const int rc = Files().SyncData(fd); rc != 0) return Failed(found, "fdatasync", rc);
  }
  closer.fd = -1;
  if (const int rc = Files().Close(fd); rc != 0) return Failed(found, "close", rc);
  return result;
}

}  // namespace doorkit
