// The record-file engine.
#include "boarddata/record_file.h"

#include <algorithm>
#include <cerrno>

#include "boarddata/board_file_error.h"
#include "boarddata/work_dir.h"

namespace boarddata {

std::string Operation::Name() const { return std::string(unit) + std::string(verb); }

std::string TemplatePath(const BoardFile& file) {
  return WorkDir + "/" + std::string(file.directory) + "/" + std::string(file.name);
}

std::string ResolvedPath(const BoardFile& file) {
  // The path as written is by far the common case, and costs one lookup.
  std::string exact = TemplatePath(file);
  if (file_io::Exists(exact)) return exact;
  const std::string directory = file_io::FindEntry(WorkDir, file.directory);
  return file_io::FindEntry(directory, file.name);
}

void RecordFile::Open(Operation op) { OpenAt(op, ResolvedPath(file_)); }

void RecordFile::OpenAt(Operation op, std::string path) {
  if (is_open()) Close(op);
  file_io::Opened opened = file_io::OpenShared(path, file_.created_when_missing);
  if (opened.fd < 0) {
    throw BoardFileError(op.Name(), "open", path, file_io::ErrorText(opened.error));
  }
  fd_ = opened.fd;
  access_ = opened.access;
  path_ = std::move(path);
}

bool RecordFile::OpenIfExists(Operation op) {
  std::string path = ResolvedPath(file_);
  if (!file_io::IsFileOrDirectory(path)) return false;
  OpenAt(op, std::move(path));
  return true;
}

void RecordFile::Close(Operation op) {
  if (!is_open()) return;
  const int fd = fd_;
  fd_ = -1;
  if (int error = file_io::Close(fd); error != 0) Fail(op, "close", error);
}

void RecordFile::Read(Operation op, int64_t offset, std::span<uint8_t> into) {
  RequireOpen(op, "read");
  file_io::Transfer done = file_io::ReadAt(fd_, offset, into);
  if (done.error != 0) Fail(op, "read", done.error);
  std::fill(into.begin() + done.bytes, into.end(), uint8_t{0});
}

void RecordFile::Write(Operation op, int64_t offset, std::span<const uint8_t> from) {
  RequireOpen(op, "write");
  file_io::Transfer done = file_io::WriteAt(fd_, offset, from);
  if (done.error != 0) Fail(op, "write", done.error);
  if (done.bytes != static_cast<int64_t>(from.size())) {
    throw BoardFileError(op.Name(), "write", path_,
                         "short write, " + std::to_string(done.bytes) + " of " +
                             std::to_string(from.size()) + " bytes written");
  }
}

int64_t RecordFile::Length(Operation op) {
  RequireOpen(op, "take the length of");
  file_io::Transfer done = file_io::Length(fd_);
  if (done.error != 0) Fail(op, "take the length of", done.error);
  return done.bytes;
}

void RecordFile::HoldLock(int64_t offset, int64_t length) {
  if (!is_open()) return;
  const bool exclusive = access_ != file_io::Access::kReadOnly;
  for (int step = 0;; ++step) {
    switch (file_io::TryLockRange(fd_, offset, length, exclusive)) {
      case file_io::LockOutcome::kHeld:
      case file_io::LockOutcome::kUnavailable:
        return;
      case file_io::LockOutcome::kBusy:
        break;
    }
    if (step == kLockWaitSteps) return;
    file_io::SleepMilliseconds(kLockWaitStepMilliseconds);
  }
}

void RecordFile::Forget() {
  if (is_open()) file_io::Close(fd_);
  fd_ = -1;
}

void RecordFile::RequireOpen(Operation op, std::string_view action) const {
  if (!is_open()) {
    throw BoardFileError(op.Name(), std::string(action), TemplatePath(file_),
                         "the file is not open");
  }
}

void RecordFile::Fail(Operation op, std::string_view action, int error) const {
  throw BoardFileError(op.Name(), std::string(action), path_, file_io::ErrorText(error));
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
      throw BoardFileError(op.Name(), "take the length of", path, file_io::ErrorText(length.error));
    }
    return length.bytes;
  }
  // A missing file is created empty, as a unit's open would.
  RecordFile handle(file);
  handle.Open(op);
  handle.Close(op);
  return 0;
}

}  // namespace boarddata
