// The record-file engine every file unit is built on: where a board file lives
// below the work directory, and the open-file slot that opens it shared,
// moves whole records in single positioned transfers, measures it, holds a
// record lock across a read-modify-write, and closes it. Failures become
// BoardFileError; nothing here knows about record layouts.
#ifndef BOARDDATA_RECORD_FILE_H_
#define BOARDDATA_RECORD_FILE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "boarddata/file_io.h"
#include "boarddata/lock_wait.h"

namespace boarddata {

// A board file: its directory below WorkDir and its name, both as the board
// writes them (upper case), and whether an open creates it when missing.
struct BoardFile {
  std::string_view directory;  // "MWORK" or "NWORK"
  std::string_view name;       // "FAREA.DAT", ...
  bool created_when_missing;
};

// The public operation on whose behalf the engine works, named in failures,
// e.g. {"FArea", "OpenRead"} reports as "FAreaOpenRead".
struct Operation {
  std::string_view unit;
  std::string_view verb;
  std::string Name() const;
};

// WorkDir + "/" + directory + "/" + name, with nothing added or removed.
std::string TemplatePath(const BoardFile& file);

// The path the file is found at now: the directory and then the file name are
// taken exactly when they exist, otherwise without regard to letter case, and
// otherwise as the template has them (so a new file gets the upper-case name).
// With `missing`, also whether nothing is at that path now (it costs a look
// only when the file is not at its exact path).
std::string ResolvedPath(const BoardFile& file, bool* missing = nullptr);

// A board file the program must keep as it found it: opens never create it
// and writes never extend it (a write past its end fails instead). The doors
// keep USERS.DAT so, so that a record cannot be made up when the file was
// truncated or deleted under them; the sysop tool does not.
void SetKeptAsFound(const BoardFile& file, bool kept);
bool IsKeptAsFound(const BoardFile& file);

// A record lock is shared or exclusive: the file seam's one kind of lock.
using fileseam::LockKind;

// The bytes of one record (or entry) of a file, `length` bytes at `offset`.
struct RecordBytes {
  int64_t offset;
  int64_t length;
};

// Back to program start: no file kept as found, no notice sink, no lock-wait
// hook, no file noted as unable to lock, no file system known (for the test
// reset).
void ResetFilePolicies();

class RecordFile {
 public:
  explicit RecordFile(const BoardFile& file) : file_(file) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const BoardFile& file() const { return file_; }
  bool is_open() const { return fd_ >= 0; }

  // Opens the file shared (creating it if the board file allows), after
  // closing whatever the slot still held.
  void Open(Operation op);

  // Opens the file only when it exists as a file or directory; false, with
  // the slot left as it was, when it does not. Never creates it.
  bool OpenIfExists(Operation op);

  // Closes the slot; a closed slot is left alone. On a file system that may
  // serve stale reads, a file written since it was opened has its data sent
  // to the server and answered for first (fdatasync), so that the next
  // holder of the lock, on any machine, reads it.
  void Close(Operation op);

  // Reads into.size() bytes at `offset`; bytes beyond the end of the file
  // read as zeros. Gives the number of bytes that came from the file. The
  // first read of a file opened without a lock (a look-up) drops its cached
  // pages first where reads may be stale, as HoldLock does for a locked one.
  int64_t Read(Operation op, int64_t offset, std::span<uint8_t> into);

  // Writes all of `from` at `offset`, continuing a partial transfer with the
  // rest; only an error reported by the system stops it. A write past the
  // end extends the file.
  void Write(Operation op, int64_t offset, std::span<const uint8_t> from);

  // Fails with RecordOutsideFile, before anything is written, unless
  // `record` lies wholly inside the file as it is now. Gives the length.
  int64_t RequireInside(Operation op, RecordBytes record);

  // Writes all of `from` at `offset`, bytes of `record`, which must lie
  // wholly inside the file at the moment of each transfer: the length is
  // taken right before it (RequireInside) and only bytes below that length
  // are written, so no transfer reaches past the end it found; right after
  // it the length is taken again. A file found shorter than before (cut
  // during the transfer) fails with RecordOutsideFile only when the record
  // no longer lies wholly inside what is left; a cut beyond the record is
  // another writer's change to other records and the write goes on. A
  // partial transfer is continued as Write continues it.
  //
  // What no check can close is the system call itself: a cut that lands
  // between the length taken and the transfer leaves the transfer's bytes
  // past the cut, the file ending exactly at them. Found so, the record is
  // never taken as whole: the file is cut back to the record's start
  // (under the record's lock, when it is held) and the write fails, saying
  // so.
  void WriteInside(Operation op, RecordBytes record, int64_t offset, std::span<const uint8_t> from);

  // The length of the open file.
  int64_t Length(Operation op);

  // Locks `length` bytes at `offset` until the file is closed, waiting at
  // most kLockWaitSteps steps for another holder to let go (through the
  // lock-wait hook when one is installed). When the wait runs out, or the
  // file system cannot lock, it goes on without the lock and tells the notice
  // sink. An exclusive lock on a file open only for reading is taken shared.
  // `record` names the range in notices ("record 2"). On a file system that
  // may serve reads from a stale cache (a network or FUSE one, found once
  // per board directory) the file's cached pages are then dropped, so that
  // the read after the lock sees another machine's last write.
  void HoldLock(Operation op, int64_t offset, int64_t length, LockKind kind, std::string_view record);

  // Where the open file was found.
  const std::string& path() const { return path_; }

  // The offset HoldLock was last asked to lock since the file was opened, or
  // -1 (a closed or reopened slot holds no lock).
  int64_t locked_offset() const { return locked_offset_; }

  // Closes the slot and forgets its lock without reporting anything: a
  // close that cannot fail the caller. Used when a lock wait is abandoned
  // (the file is let go before LockWaitAbandoned is thrown) and when every
  // unit is put back to its program-start state.
  void Forget();

 private:
  // After a transfer of `moved` found the file cut from `before` to `after`
  // bytes: returns when the record still lies wholly inside, else fails
  // with RecordOutsideFile, first taking back the transfer's bytes when
  // they may stand past the cut.
  void RequireWholeAfterCut(Operation op, RecordBytes record, RecordBytes moved, int64_t before, int64_t after);
  void WaitForLock(Operation op, int64_t offset, int64_t length, LockKind kind, std::string_view record);
  bool MayReadStale();
  // `when` says in a notice which read the drop was for.
  void DropStaleCache(std::string_view when);
  void RequireOpen(Operation op, std::string_view action) const;
  [[noreturn]] void Fail(Operation op, std::string_view action, int error) const;
  // A failed or short write of `total` bytes of which `written` reached the file.
  [[noreturn]] void FailWrite(Operation op, int error, int64_t written, size_t total) const;

  const BoardFile& file_;
  int fd_ = -1;
  void OpenAt(Operation op, std::string path);
  // Makes `opened` the slot's file, found at `path`, or fails with its error.
  void Take(Operation op, const file_io::Opened& opened, std::string path);

  // The reason a transfer failed, with the reason the read/write open failed
  // when the file could only be opened for one direction.
  std::string Reason(int error) const;

  file_io::Access access_ = file_io::Access::kReadWrite;
  int read_write_refused_ = 0;
  std::string path_;  // where the open file was found
  int64_t locked_offset_ = -1;
  bool written_ = false;  // bytes were written since the open
  bool fresh_ = false;    // the cached pages were dropped since the open
};

// The length of a board file, found as a unit finds it; a missing file is
// created empty, as a unit's open would (unless it is kept as found), and has
// length 0.
int64_t LengthOfBoardFile(Operation op, const BoardFile& file);

}  // namespace boarddata

#endif  // BOARDDATA_RECORD_FILE_H_
