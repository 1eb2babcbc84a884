// The record-file engine.
#include "boarddata/record_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "boarddata/board_file_error.h"
#include "boarddata/work_dir.h"
#include "fileseam/file_system_type.h"

namespace boarddata {
namespace {

std::vector<const BoardFile*> kept_as_found;
NoticeSink notice_sink = nullptr;
LockWaitHook lock_wait_hook = nullptr;
std::vector<std::string> lockless_paths;  // files already noted as unable to lock
// Whether the files of a board directory may be read from a stale cache,
// found once per directory (one fstatfs of the first file locked there).
std::vector<std::pair<std::string, bool>> stale_directories;
std::vector<std::string> undroppable_paths;  // files already noted as keeping their cache

void Notice(const std::string& text) {
  if (notice_sink != nullptr) notice_sink(text);
}

std::string SecondsText(int milliseconds) {
  return std::to_string(milliseconds / 1000) + "." + std::to_string(milliseconds % 1000 / 100) + " seconds";
}

// "bytes 1024 to 2047"
std::string BytesText(int64_t offset, int64_t length) {
  return "bytes " + std::to_string(offset) + " to " + std::to_string(offset + length - 1);
}

std::string RangeText(std::string_view record, int64_t offset, int64_t length) {
  return std::string(record) + " (" + BytesText(offset, length) + ")";
}

// What a board file made empty means for the callers, said when it is made.
std::string CreatedEmptyNotice(const BoardFile& file, const std::string& path) {
  std::string text = path + " was missing and is now made empty";
  if (file.name == "USERS.SPF") {
    text += ": no caller can choose a private file area until the board fills it";
  } else if (file.name == "USERS.SPM") {
    text += ": no caller can choose a private conference until the board fills it";
  } else {
    text += ": check that MAINNODE names the board's main node";
  }
  return text;
}

}  // namespace

void ResetFilePolicies() {
  kept_as_found.clear();
  notice_sink = nullptr;
  lock_wait_hook = nullptr;
  lockless_paths.clear();
  stale_directories.clear();
  undroppable_paths.clear();
}

void SetNoticeSink(NoticeSink sink) { notice_sink = sink; }
void SetLockWaitHook(LockWaitHook hook) { lock_wait_hook = hook; }

void SetKeptAsFound(const BoardFile& file, bool kept) {
  std::erase(kept_as_found, &file);
  if (kept) kept_as_found.push_back(&file);
}

bool IsKeptAsFound(const BoardFile& file) {
  return std::find(kept_as_found.begin(), kept_as_found.end(), &file) != kept_as_found.end();
}

std::string Operation::Name() const { return std::string(unit) + std::string(verb); }

std::string TemplatePath(const BoardFile& file) {
  return WorkDir + "/" + std::string(file.directory) + "/" + std::string(file.name);
}

std::string ResolvedPath(const BoardFile& file, bool* missing) {
  // The path as written is by far the common case, and costs one lookup.
  std::string exact = TemplatePath(file);
  if (missing) *missing = false;
  if (file_io::Exists(exact)) return exact;
  const std::string directory = file_io::FindEntry(WorkDir, file.directory);
  std::string found = file_io::FindEntry(directory, file.name);
  if (missing) *missing = !file_io::Exists(found);
  return found;
}

void RecordFile::Open(Operation op) {
  // The path as written is by far the common case: it is opened at once,
  // and only when nothing is there is the name looked for without regard to
  // case (and the file created, if it may be).
  if (is_open()) Close(op);
  std::string exact = TemplatePath(file_);
  file_io::Opened opened = file_io::OpenShared(exact, false);
  if (opened.fd < 0 && opened.error == ENOENT) {
    bool missing = false;
    std::string path = ResolvedPath(file_, &missing);
    OpenAt(op, path);
    // Said once: from now on the file is there, empty.
    if (missing && file_.created_when_missing && !IsKeptAsFound(file_)) Notice(CreatedEmptyNotice(file_, path));
    return;
  }
  Take(op, opened, std::move(exact));
}

void RecordFile::OpenAt(Operation op, std::string path) {
  if (is_open()) Close(op);
  const bool create = file_.created_when_missing && !IsKeptAsFound(file_);
  const file_io::Opened opened = file_io::OpenShared(path, create);
  Take(op, opened, std::move(path));
}

void RecordFile::Take(Operation op, const file_io::Opened& opened, std::string path) {
  if (opened.fd < 0) {
    throw BoardFileError(op.Name(), "open", path, file_io::ErrorText(opened.error), opened.error);
  }
  fd_ = opened.fd;
  locked_offset_ = -1;
  written_ = false;
  fresh_ = false;
  access_ = opened.access;
  read_write_refused_ = opened.read_write_refused;
  path_ = std::move(path);
}

bool RecordFile::OpenIfExists(Operation op) {
  // The path as written is opened at once (never creating it): an open that
  // finds it needs no look before it. Only when nothing is there is the
  // name looked for without regard to case.
  std::string exact = TemplatePath(file_);
  const file_io::Opened opened = file_io::OpenShared(exact, false);
  if (opened.fd >= 0 || opened.error != ENOENT) {
    if (is_open()) Close(op);
    Take(op, opened, std::move(exact));
    return true;
  }
  std::string path = ResolvedPath(file_);
  if (!file_io::IsFileOrDirectory(path)) return false;
  OpenAt(op, std::move(path));
  return true;
}

void RecordFile::Close(Operation op) {
  if (!is_open()) return;
  const int fd = fd_;
  // The lock goes with the close. On a shared file system a write may still
  // be on its way to the server when close returns (GlusterFS's
  // flush-behind), and the next machine to take the lock would read the
  // record without it: the write is sent and answered first.
  const int unsynced = written_ && MayReadStale() ? file_io::SyncData(fd) : 0;
  fd_ = -1;
  locked_offset_ = -1;
  written_ = false;
  const int error = file_io::Close(fd);
  if (unsynced != 0) {
    throw BoardFileError(op.Name(), "flush", path_, Reason(unsynced) + ": the change may not have been stored");
  }
  if (error != 0) Fail(op, "close", error);
}

int64_t RecordFile::Read(Operation op, int64_t offset, std::span<uint8_t> into) {
  RequireOpen(op, "read");
  // A look-up takes no lock, and must not see an older copy of the file
  // than a locked read would.
  if (!fresh_ && locked_offset_ < 0 && MayReadStale()) DropStaleCache("before a look-up without a lock");
  file_io::Transfer done = file_io::ReadAt(fd_, offset, into);
  if (done.error != 0) Fail(op, "read", done.error);
  std::fill(into.begin() + done.bytes, into.end(), uint8_t{0});
  return done.bytes;
}

void RecordFile::Write(Operation op, int64_t offset, std::span<const uint8_t> from) {
  RequireOpen(op, "write");
  const file_io::Transfer done = file_io::WriteAt(fd_, offset, from);
  written_ = written_ || done.bytes > 0;
  if (done.error != 0 || done.bytes != static_cast<int64_t>(from.size())) {
    FailWrite(op, done.error, done.bytes, from.size());
  }
}

int64_t RecordFile::RequireInside(Operation op, RecordBytes record) {
  RequireOpen(op, "write");
  const int64_t end = record.offset + record.length;
  const int64_t length = Length(op);
  if (end > length) {
    throw RecordOutsideFile(op.Name(), path_, record.offset, record.length, length, -1,
                            BytesText(record.offset, record.length) + " lie outside the file (" +
                                std::to_string(length) + " bytes long), which is not extended");
  }
  return length;
}

void RecordFile::WriteInside(Operation op, RecordBytes record, int64_t offset, std::span<const uint8_t> from) {
  size_t done = 0;
  while (done < from.size()) {
    const int64_t at = offset + static_cast<int64_t>(done);
    const int64_t before = RequireInside(op, record);
    // The record lies below `before`, so this is the whole rest; a byte at
    // or past the end found would lengthen the file.
    const size_t below = static_cast<size_t>(std::max<int64_t>(0, before - at));
    const std::span<const uint8_t> rest = from.subspan(done, std::min(from.size() - done, below));
    const file_io::Transfer moved = file_io::WriteSomeAt(fd_, at, rest);
    written_ = written_ || moved.bytes > 0;
    if (moved.error != 0) FailWrite(op, moved.error, static_cast<int64_t>(done), from.size());
    done += static_cast<size_t>(moved.bytes);
    if (const int64_t after = Length(op); after < before) {
      RequireWholeAfterCut(op, record, RecordBytes{at, moved.bytes}, before, after);
    }
    if (moved.bytes == 0) FailWrite(op, 0, static_cast<int64_t>(done), from.size());
  }
}

void RecordFile::RequireWholeAfterCut(Operation op, RecordBytes record, RecordBytes moved, int64_t before,
                                      int64_t after) {
  // A file that ends exactly where this transfer's bytes end may have been
  // cut below them before they landed: the pwrite then made it that long
  // again, with zeros up to them. Their being inside proves nothing then.
  const bool may_stand_past_cut = moved.length > 0 && after == moved.offset + moved.length;
  if (!may_stand_past_cut && after >= record.offset + record.length) return;  // still wholly inside
  const std::string cut = "the file was cut short during the write of " + BytesText(moved.offset, moved.length) +
                          ", from " + std::to_string(before);
  const std::string record_gone = "the record (" + BytesText(record.offset, record.length) + ")";
  if (!may_stand_past_cut) {
    throw RecordOutsideFile(
        op.Name(), path_, record.offset, record.length, after, before,
        cut + " to " + std::to_string(after) + " bytes; " + record_gone + " no longer lies wholly inside it");
  }
  // Under the record's lock the write takes back what it put past the cut:
  // the file is cut to the record's start, so that no part of the record
  // is made up and the file is no longer than the other process left it
  // (unless that cut went below the record's start too, which no length
  // can tell).
  const std::string past = cut + " bytes to below the bytes written, and the write made it " + std::to_string(after) +
                           " bytes long again; " + record_gone + " no longer lies wholly inside it";
  if (const int error = file_io::Truncate(fd_, record.offset); error != 0) {
    throw RecordOutsideFile(op.Name(), path_, record.offset, record.length, after, before,
                            past + ", and cutting the file back to " + std::to_string(record.offset) +
                                " bytes failed (ftruncate: " + Reason(error) + ")",
                            after);
  }
  throw RecordOutsideFile(
      op.Name(), path_, record.offset, record.length, record.offset, before,
      past + ", so the file was cut back to " + std::to_string(record.offset) + " bytes, the record's start", after);
}

int64_t RecordFile::Length(Operation op) {
  RequireOpen(op, "take the length of");
  file_io::Transfer done = file_io::Length(fd_);
  if (done.error != 0) Fail(op, "take the length of", done.error);
  return done.bytes;
}

void RecordFile::HoldLock(Operation op, int64_t offset, int64_t length, LockKind kind, std::string_view record) {
  if (!is_open()) return;
  WaitForLock(op, offset, length, kind, record);
  // The read that follows must see every other machine's write, also one
  // made just before this lock was had, which a page cache of this machine
  // may not have seen yet.
  if (MayReadStale()) DropStaleCache("after taking its lock");
}

bool RecordFile::MayReadStale() {
  const std::string directory = path_.substr(0, path_.rfind('/') + 1);
  for (const auto& [known, stale] : stale_directories) {
    if (known == directory) return stale;
  }
  int64_t magic = 0;
  bool stale = true;
  if (const int rc = file_io::Files().FileSystemOf(fd_, magic); rc != 0) {
    Notice("Cannot tell what file system " + path_ + " is on (fstatfs: " + file_io::ErrorText(-rc) +
           "): its cached pages are dropped after each lock, as on a network file system");
  } else {
    stale = fileseam::FileSystemTypeOf(magic).may_read_stale;
  }
  stale_directories.emplace_back(directory, stale);
  return stale;
}

void RecordFile::DropStaleCache(std::string_view when) {
  fresh_ = true;
  const int rc = file_io::Files().DropCache(fd_);
  if (rc == 0 || std::find(undroppable_paths.begin(), undroppable_paths.end(), path_) != undroppable_paths.end()) {
    return;
  }
  undroppable_paths.push_back(path_);
  Notice("Cannot drop the cached pages of " + path_ + " " + std::string(when) +
         " (fadvise: " + file_io::ErrorText(-rc) + "): a read may miss another machine's last write");
}

void RecordFile::WaitForLock(Operation op, int64_t offset, int64_t length, LockKind kind, std::string_view record) {
  locked_offset_ = offset;
  // A file open for reading only can hold no exclusive lock: it takes a
  // shared one, which keeps out every exclusive lock just the same.
  const LockKind held = access_ == file_io::Access::kReadOnly ? LockKind::kShared : kind;
  int waited = 0;
  for (int step = 0;; ++step) {
    const file_io::LockResult result = file_io::TryLockRange(fd_, offset, length, held);
    switch (result.outcome) {
      case file_io::LockOutcome::kHeld: return;
      case file_io::LockOutcome::kUnavailable:
        if (std::find(lockless_paths.begin(), lockless_paths.end(), path_) == lockless_paths.end()) {
          lockless_paths.push_back(path_);
          Notice("Record locks unavailable: " + path_ + ": " + file_io::ErrorText(result.error) +
                 "; going on without locks (a write still changes only the fields the program "
                 "changed)");
        }
        return;
      case file_io::LockOutcome::kBusy: break;
    }
    if (step == kLockWaitSteps) {
      Notice("Lock wait ran out: " + path_ + " " + RangeText(record, offset, length) +
             " was locked by another process for " + SecondsText(waited) + "; went on without the lock");
      return;
    }
    if (lock_wait_hook == nullptr) {
      file_io::SleepMilliseconds(kLockWaitStepMilliseconds);
    } else if (lock_wait_hook({path_, record, step + 1, waited, kLockWaitStepMilliseconds}) ==
               LockWaitAnswer::kAbandon) {
      const std::string what = op.Name() + ": gave up waiting for the lock on " + path_ + " " +
                               RangeText(record, offset, length) + " after " + SecondsText(waited);
      Forget();
      throw LockWaitAbandoned(what);
    }
    waited += kLockWaitStepMilliseconds;
  }
}

void RecordFile::Forget() {
  if (is_open()) file_io::Close(fd_);
  fd_ = -1;
  locked_offset_ = -1;
  written_ = false;
}

void RecordFile::RequireOpen(Operation op, std::string_view action) const {
  if (!is_open()) {
    throw BoardFileError(op.Name(), std::string(action), TemplatePath(file_), "the file is not open");
  }
}

std::string RecordFile::Reason(int error) const {
  std::string reason = file_io::ErrorText(error);
  // A descriptor opened for one direction only fails the other with EBADF,
  // which says nothing; the reason is why the read/write open failed.
  if (error == EBADF && read_write_refused_ != 0) {
    reason = std::string("the file is open ") + (access_ == file_io::Access::kReadOnly ? "read-only" : "write-only") +
             ", because opening it for reading and writing failed: " + file_io::ErrorText(read_write_refused_);
  }
  return reason;
}

void RecordFile::Fail(Operation op, std::string_view action, int error) const {
  throw BoardFileError(op.Name(), std::string(action), path_, Reason(error), error);
}

void RecordFile::FailWrite(Operation op, int error, int64_t written, size_t total) const {
  if (error != 0 && written > 0) {
    throw BoardFileError(
        op.Name(), "write", path_,
        Reason(error) + ", after " + std::to_string(written) + " of " + std::to_string(total) + " bytes were written");
  }
  if (error != 0) Fail(op, "write", error);
  throw BoardFileError(op.Name(), "write", path_,
                       "short write, " + std::to_string(written) + " of " + std::to_string(total) + " bytes written");
}

int64_t LengthOfBoardFile(Operation op, const BoardFile& file) {
  // The path as written first: one lookup gives the length.
  const std::string exact = TemplatePath(file);
  if (const file_io::Transfer length = file_io::LengthOfPath(exact); length.error == 0 && length.bytes > 0) {
    return length.bytes;
  }
  const std::string path = ResolvedPath(file);
  if (file_io::Exists(path)) {
    const file_io::Transfer length = file_io::LengthOfPath(path);
    if (length.error != 0) {
      throw BoardFileError(op.Name(), "take the length of", path, file_io::ErrorText(length.error), length.error);
    }
    return length.bytes;
  }
  // A missing file is created empty, as a unit's open would; a file kept as
  // found stays missing.
  if (IsKeptAsFound(file)) return 0;
  RecordFile handle(file);
  handle.Open(op);
  handle.Close(op);
  return 0;
}

}  // namespace boarddata
