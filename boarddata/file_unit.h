// A file unit's state and the standard record operations.
//
// A FileUnit is one open-file slot and one record buffer, all zeros at program
// start and kept through closes; every unit of the library is one FileUnit
// object at namespace scope. A RecordUnit adds the standard set of record
// operations over fixed-length records with a record-number guard: an
// operation whose record number is out of range does nothing at all, its open
// or close step included.
#ifndef BOARDDATA_FILE_UNIT_H_
#define BOARDDATA_FILE_UNIT_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "boarddata/record_file.h"
#include "boarddata/record_layout.h"

namespace boarddata {

class FileUnit {
 public:
  FileUnit(const BoardFile& file, std::string_view prefix, size_t buffer_size);
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;

  RecordFile& file() { return file_; }
  Bytes buffer() { return buffer_; }
  Operation op(std::string_view verb) const { return {prefix_, verb}; }

  // Puts every unit back to its program-start state: slot closed, buffer zero.
  static void ResetAll();

 private:
  RecordFile file_;
  std::string_view prefix_;
  std::vector<uint8_t> buffer_;
  FileUnit* next_;  // the chain of all units, for ResetAll
};

class RecordUnit : public FileUnit {
 public:
  // Records are `record_length` bytes, numbered 1 to `last_record`;
  // `layout` gives the empty values InitRecord writes.
  RecordUnit(const BoardFile& file, std::string_view prefix, int32_t record_length,
             int32_t last_record, std::span<const Field> layout);

  void Open();
  void Close();
  void Read(int32_t n);
  void Write(int32_t n);
  int32_t Count();
  void OpenRead(int32_t n);  // also locks record n until the file is closed
  void WriteClose(int32_t n);
  void ReadOnce(int32_t n);
  void WriteOnce(int32_t n);
  void InitRecord(int32_t n);

  std::span<const Field> layout() const { return layout_; }

 private:
  bool InRange(int32_t n) const { return n >= 1 && n <= last_record_; }
  int64_t OffsetOf(int32_t n) const { return (int64_t{n} - 1) * record_length_; }

  int32_t record_length_;
  int32_t last_record_;
  std::span<const Field> layout_;
};

}  // namespace boarddata

#endif  // BOARDDATA_FILE_UNIT_H_
