// File-unit state, changed-fields writes and the standard record operations.
#include "boarddata/file_unit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "boarddata/board_file_error.h"
#include "boarddata/file_io.h"

namespace boarddata {
namespace {

// Constant-initialised, so units in any translation unit can link themselves
// in during dynamic initialisation.
constinit FileUnit* all_units = nullptr;

}  // namespace

[[noreturn]] void ProgrammingError(Operation op, const std::string& path, const std::string& what) {
#ifndef NDEBUG
  std::fprintf(stderr, "%s: %s (%s): a programming error\n", op.Name().c_str(), what.c_str(), path.c_str());
  std::abort();
#else
  throw BoardFileError(op.Name(), "write", path, what + ", a programming error");
#endif
}

FileUnit::FileUnit(const BoardFile& file, std::string_view prefix, size_t buffer_size, std::span<const Field> layout)
    : file_(file), prefix_(prefix), buffer_(buffer_size, 0), layout_(layout), next_(all_units) {
  all_units = this;
}

void FileUnit::ResetAll() {
  for (FileUnit* unit = all_units; unit != nullptr; unit = unit->next_) {
    unit->file_.Forget();
    std::fill(unit->buffer_.begin(), unit->buffer_.end(), uint8_t{0});
    unit->as_read_.clear();
    unit->as_read_offset_ = -1;
    unit->as_read_path_.clear();
  }
}

void FileUnit::ReadBuffer(Operation op, int64_t offset) {
  const int64_t from_file = file_.Read(op, offset, buffer_);
  seen_end_ = offset + from_file;
  as_read_ = buffer_;
  // A record the file does not wholly hold is written whole, so that the
  // file ends where a whole-record write would end it.
  as_read_offset_ = from_file == static_cast<int64_t>(buffer_.size()) ? offset : -1;
  as_read_path_ = file_.path();
}

void FileUnit::WriteChangedBits(Operation op, RecordBytes record, const Field& field) {
  const int64_t at = record.offset + field.offset;
  std::vector<uint8_t> now(field.width);
  file_.Read(op, at, now);
  for (uint32_t i = 0; i < field.width; ++i) {
    const uint8_t ours = buffer_[field.offset + i];
    const uint8_t changed = static_cast<uint8_t>(ours ^ as_read_[field.offset + i]);
    now[i] = static_cast<uint8_t>((now[i] & ~changed) | (ours & changed));
  }
  file_.WriteInside(op, record, at, now);
}

void FileUnit::WriteWholeBuffer(Operation op, int64_t offset) {
  ForgetRecordAsRead();
  WriteBuffer(op, offset);
}

void FileUnit::WriteBufferAndClose(Operation op, int64_t offset) {
  try {
    WriteBuffer(op, offset);
  } catch (...) {
    // The record's lock goes with the file at once: the program may yet
    // spend seconds on its caller (the closing texts) before it ends, and
    // other nodes wait for that record meanwhile.
    file_.Forget();
    throw;
  }
  file_.Close(op);
}

void FileUnit::WriteBuffer(Operation op, int64_t offset) {
  const RecordBytes record{offset, static_cast<int64_t>(buffer_.size())};
  const bool kept = IsKeptAsFound(file_.file());
  const bool read_here = file_.is_open() && as_read_offset_ == offset && as_read_path_ == file_.path();
  if (!read_here) {
    // A record the file did not hold when read is written whole, and may
    // extend the file, unless the file is kept as found.
    if (kept) {
      file_.WriteInside(op, record, offset, buffer_);
    } else {
      file_.Write(op, offset, buffer_);
    }
  } else {
    // The record was there when it was read, so it must still be there when
    // its fields are written: a file cut short since is never lengthened
    // again with a made-up part of it. Runs of changed fields next to each
    // other go in one transfer.
    bool wrote = false;
    uint32_t run_begin = 0;
    uint32_t run_end = 0;
    auto flush = [&] {
      if (run_end > run_begin) {
        file_.WriteInside(op, record, offset + run_begin,
                          std::span<const uint8_t>(buffer_).subspan(run_begin, run_end - run_begin));
        wrote = true;
      }
      run_begin = run_end = 0;
    };
    for (const Field& field : layout_) {
      for (uint32_t item = 0; item < field.count; ++item) {
        const uint32_t begin = field.offset + field.width * item;
        const uint32_t end = begin + field.width;
        if (std::equal(buffer_.begin() + begin, buffer_.begin() + end, as_read_.begin() + begin)) {
          continue;
        }
        if (field.kind == Kind::kFlagByte || field.kind == Kind::kMembership) {
          // Each bit is a field of its own: another writer's bits stay.
          flush();
          WriteChangedBits(op, record, field);
          wrote = true;
          continue;
        }
        if (run_end != begin) {
          flush();
          run_begin = begin;
        }
        run_end = end;
      }
    }
    flush();
    // A write that changes nothing still finds a kept file's record gone.
    if (!wrote && kept) file_.RequireInside(op, record);
  }
  as_read_ = buffer_;
  as_read_offset_ = offset;
  as_read_path_ = file_.path();
}

RecordUnit::RecordUnit(const BoardFile& file, std::string_view prefix, int32_t record_length, int32_t last_record,
                       std::span<const Field> layout)
    : FileUnit(file, prefix, static_cast<size_t>(record_length), layout),
      record_length_(record_length),
      last_record_(last_record) {}

void RecordUnit::Open() { file().Open(op("Open")); }

void RecordUnit::Close() { file().Close(op("Close")); }

void RecordUnit::Read(int32_t n) {
  if (!InRange(n)) return;
  ReadBuffer(op("Read"), OffsetOf(n));
}

void RecordUnit::Write(int32_t n) {
  if (!InRange(n)) return;
  WriteBuffer(op("Write"), OffsetOf(n));
}

int64_t RecordUnit::Length() { return file().Length(op("Length")); }

int32_t RecordUnit::Count() { return static_cast<int32_t>(file().Length(op("Count")) / record_length_); }

void RecordUnit::OpenAndLock(std::string_view verb, int32_t n, LockKind kind) {
  const Operation open_read = op(verb);
  file().Open(open_read);
  file().HoldLock(open_read, OffsetOf(n), record_length_, kind, "record " + std::to_string(n));
  ReadBuffer(open_read, OffsetOf(n));
}

void RecordUnit::OpenRead(int32_t n) {
  if (!InRange(n)) return;
  OpenAndLock("OpenRead", n, LockKind::kExclusive);
}

void RecordUnit::OpenReadShared(int32_t n) {
  if (!InRange(n)) return;
  OpenAndLock("OpenReadShared", n, LockKind::kShared);
}

void RecordUnit::WriteClose(int32_t n) {
  if (!InRange(n)) return;
  const Operation write_close = op("WriteClose");
  // The lock OpenRead took, when it is still held: WriteClose must name its record.
  if (const int64_t locked = file().locked_offset(); locked >= 0 && locked != OffsetOf(n)) {
    ProgrammingError(write_close, file().path(),
                     "record " + std::to_string(n) + " is not record " + std::to_string(locked / record_length_ + 1) +
                         ", which " + op("OpenRead").Name() + " locked");
  }
  WriteBufferAndClose(write_close, OffsetOf(n));
}

void RecordUnit::ReadOnce(int32_t n) {
  if (!InRange(n)) return;
  const Operation read_once = op("ReadOnce");
  file().Open(read_once);
  ReadBuffer(read_once, OffsetOf(n));
  file().Close(read_once);
}

void RecordUnit::WriteOnce(int32_t n) {
  if (!InRange(n)) return;
  const Operation write_once = op("WriteOnce");
  file().Open(write_once);
  WriteBuffer(write_once, OffsetOf(n));
  file().Close(write_once);
}

void RecordUnit::InitRecord(int32_t n) {
  if (!InRange(n)) return;
  SetEmpty(buffer(), layout());
  WriteWholeBuffer(op("InitRecord"), OffsetOf(n));
}

bool RecordUnit::RecordInFile(int32_t n) {
  if (!InRange(n)) return false;
  const std::string path = ResolvedPath(file().file());
  // A missing file has length 0, so it holds no record.
  const file_io::Transfer length = file_io::LengthOfPath(path);
  return length.error == 0 && OffsetOf(n) + record_length_ <= length.bytes;
}

}  // namespace boarddata
