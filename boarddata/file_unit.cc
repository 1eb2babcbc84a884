// File-unit state and the standard record operations.
#include "boarddata/file_unit.h"

#include <algorithm>

namespace boarddata {
namespace {

// Constant-initialised, so units in any translation unit can link themselves
// in during dynamic initialisation.
constinit FileUnit* all_units = nullptr;

}  // namespace

FileUnit::FileUnit(const BoardFile& file, std::string_view prefix, size_t buffer_size)
    : file_(file), prefix_(prefix), buffer_(buffer_size, 0), next_(all_units) {
  all_units = this;
}

void FileUnit::ResetAll() {
  for (FileUnit* unit = all_units; unit != nullptr; unit = unit->next_) {
    unit->file_.Forget();
    std::fill(unit->buffer_.begin(), unit->buffer_.end(), uint8_t{0});
  }
}

RecordUnit::RecordUnit(const BoardFile& file, std::string_view prefix, int32_t record_length,
                       int32_t last_record, std::span<const Field> layout)
    : FileUnit(file, prefix, static_cast<size_t>(record_length)),
      record_length_(record_length),
      last_record_(last_record),
      layout_(layout) {}

void RecordUnit::Open() { file().Open(op("Open")); }

void RecordUnit::Close() { file().Close(op("Close")); }

void RecordUnit::Read(int32_t n) {
  if (!InRange(n)) return;
  file().Read(op("Read"), OffsetOf(n), buffer());
}

void RecordUnit::Write(int32_t n) {
  if (!InRange(n)) return;
  file().Write(op("Write"), OffsetOf(n), buffer());
}

int32_t RecordUnit::Count() {
  return static_cast<int32_t>(file().Length(op("Count")) / record_length_);
}

void RecordUnit::OpenRead(int32_t n) {
  if (!InRange(n)) return;
  file().Open(op("OpenRead"));
  file().HoldLock(OffsetOf(n), record_length_);
  file().Read(op("OpenRead"), OffsetOf(n), buffer());
}

void RecordUnit::WriteClose(int32_t n) {
  if (!InRange(n)) return;
  file().Write(op("WriteClose"), OffsetOf(n), buffer());
  file().Close(op("WriteClose"));
}

void RecordUnit::ReadOnce(int32_t n) {
  if (!InRange(n)) return;
  file().Open(op("ReadOnce"));
  file().Read(op("ReadOnce"), OffsetOf(n), buffer());
  file().Close(op("ReadOnce"));
}

void RecordUnit::WriteOnce(int32_t n) {
  if (!InRange(n)) return;
  file().Open(op("WriteOnce"));
  file().Write(op("WriteOnce"), OffsetOf(n), buffer());
  file().Close(op("WriteOnce"));
}

void RecordUnit::InitRecord(int32_t n) {
  if (!InRange(n)) return;
  SetEmpty(buffer(), layout_);
  file().Write(op("InitRecord"), OffsetOf(n), buffer());
}

}  // namespace boarddata
