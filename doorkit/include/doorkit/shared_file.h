// Files shared between the nodes of a board: a lock on a file or a byte
// range of it, and a read-modify-write of a whole small file (a high-score
// table), for doors that run on several nodes at once, on one machine or on
// several machines sharing a network file system.
//
// The locks are open-file-description record locks (fcntl F_OFD_SETLK):
// advisory (they hold against other nodes that lock too, not against a
// plain write), owned by the lock's own descriptor, and gone when it is
// closed: by Release, by the FileLock's destructor (which runs on every end
// the kit makes, as the kit's ends unwind back to RunProgram), or by the
// system when the process ends however it ends.
//
// Waits are the kit's: a lock another node holds is asked for again every
// kLockRetryMs while the kit watches what every wait watches (the caller's
// line hanging up, an ending signal, the time limit and the keyboard limit
// end the program, as in GetKey), until the wait given runs out; then the
// result says kTimedOut and nothing is held. In the end hook (end_hook.h)
// the wait is one of the hook's: it ends with the hook's time if that comes
// first, and it still sleeps between attempts when the caller has gone, so
// a save in the hook waits out another node's moment with the lock.
//
// On a network or FUSE file system (NFS, SMB, GlusterFS; see the guide) a
// machine may keep cached pages of the file that another machine has since
// changed: after each lock the kit drops them, so the next read fetches
// what is stored, and before the lock goes on an exclusive lock the file's
// data is sent and answered (fdatasync), so the next machine to lock reads
// it. On a local disk neither is needed, and neither is done.
//
// Paths are found without regard to case, as the kit finds its other files
// (file_names.h), or used as given when nothing matches (a file to create).
#ifndef DOORKIT_SHARED_FILE_H_
#define DOORKIT_SHARED_FILE_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace doorkit {

enum class LockMode {
  kShared,     // many nodes at once, for reading; the file must exist
  kExclusive,  // one node alone, for writing; a missing file is created (0644 less the umask)
};

// How often a lock another node holds is asked for again.
inline constexpr std::chrono::milliseconds kLockRetryMs{50};

// How a lock or an update ended.
struct SharedFileResult {
  enum class Outcome {
    kDone,      // locked (and, for UpdateWholeFile, written)
    kTimedOut,  // another node kept its lock for the whole wait
    kFailed,    // a call failed: `call` and `error` say which and why
  };
  Outcome outcome = Outcome::kDone;
  std::string path;       // the file, as found
  std::string call;       // "open", "lock", "pread", "pwrite", "ftruncate", "fdatasync", "close"
  int error = 0;          // the errno of the failed call (positive, as errno holds it)
  int64_t waited_ms = 0;  // kTimedOut: how long the wait was

  bool ok() const { return outcome == Outcome::kDone; }
  // A line for the door's error file: "" when done; else
  // "cannot lock SCORES.DAT: another node held it for 3000 ms" or
  // "cannot pwrite SCORES.DAT: No space left on device".
  std::string Describe() const;
};

// A lock held on a file (or a byte range of it); released when the object
// goes away. Move-only.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const SharedFileResult& result() const { return result_; }
  // Lets the lock go (after the sync an exclusive lock on a network file
  // system takes); a failed sync is the result's kFailed with "fdatasync".
  // Nothing happens when nothing is held.
  void Release();

 private:
  friend FileLock LockFile(const std::string&, LockMode, std::chrono::milliseconds, int64_t, int64_t);
  int fd_ = -1;
  // An exclusive lock on a file system that may read stale pages: what was
  // written under it is synced before the lock goes.
  bool sync_before_release_ = false;
  SharedFileResult result_;
};

// Locks `length` bytes at `offset` of the file (length 0: from offset to
// the end of the file and beyond, so 0, 0 is the whole file), waiting up to
// `wait` for another node to let it go (the kit's wait, above). A wait of
// 0 asks once. Check held() or result().
FileLock LockFile(const std::string& path, LockMode mode, std::chrono::milliseconds wait, int64_t offset = 0,
                  int64_t length = 0);

// A whole small file read, changed and written back under one exclusive
// lock: the file is opened (created empty when missing), locked whole
// (waiting up to `wait`), read fresh to its end, handed to `change` as its
// bytes, and, when `change` altered them, written back in place from the
// start with its length set to the new bytes', synced, and unlocked. Two
// nodes updating at once each see the other's change: nothing is lost.
//
// In place, not a new file renamed over it: the lock lives on the file
// itself, and a rename would give the name a new file while other nodes
// wait on the old one's lock (and NFS clients keep a renamed-over file
// open under a ".nfs" name). A kill in the middle (SIGKILL, a crash; the
// kit's own ends never come between two calls) can leave the bytes of one
// write: the new bytes are one write from the start, so only a file that
// shrank can keep old bytes past its new end until the length is set.
// Keep such a file's records of fixed size, or its end marked.
//
// An exception out of `change` leaves the file as it was (and the lock is
// let go) and goes on to the caller.
SharedFileResult UpdateWholeFile(const std::string& path, const std::function<void(std::string& bytes)>& change,
                                 std::chrono::milliseconds wait);

}  // namespace doorkit

#endif  // DOORKIT_SHARED_FILE_H_
