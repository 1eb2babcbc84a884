// A file unit's state and the standard record operations.
//
// A FileUnit is one open-file slot and one record buffer, all zeros at program
// start and kept through closes; every unit of the library is one FileUnit
// object at namespace scope. It also keeps the record as it was read, so that
// a write changes on disk only the fields the program changed since: another
// writer's change to any other field (another node, the sysop tool, the board
// itself) survives, and with nobody else writing the file ends byte for byte
// as a whole-record write would leave it.
//
// A RecordUnit adds the standard set of record operations over fixed-length
// records with a record-number guard: an operation whose record number is out
// of range does nothing at all, its open or close step included.
#ifndef BOARDDATA_FILE_UNIT_H_
#define BOARDDATA_FILE_UNIT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boarddata/record_file.h"
#include "boarddata/record_layout.h"

namespace boarddata {

class FileUnit {
 public:
  FileUnit(const BoardFile& file, std::string_view prefix, size_t buffer_size, std::span<const Field> layout);
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;

  RecordFile& file() { return file_; }
  Bytes buffer() { return buffer_; }
  Operation op(std::string_view verb) const { return {prefix_, verb}; }
  std::span<const Field> layout() const { return layout_; }

  // Reads the buffer from `offset` of the open file and keeps it as the
  // record as read there.
  void ReadBuffer(Operation op, int64_t offset);
  // How far the last ReadBuffer found the file to reach: its offset plus the
  // bytes that came from the file. That is the file's length when the end
  // cut the read short, and the end of the record read when it was whole,
  // so a count compared with the record's number comes out as the length
  // would make it, without taking the length (0 before any read).
  int64_t seen_end() const { return seen_end_; }

  // Writes the buffer to `offset`: when the record was read from there (same
  // file, wholly inside it), only the fields that differ from the record as
  // read, each whole, and of a flag byte or membership map only the bits that
  // differ; otherwise the whole buffer. The buffer is then the record as read.
  // A record read from there, and any record of a file kept as found, must
  // lie wholly inside the file at each transfer (RecordFile::WriteInside),
  // else RecordOutsideFile; only a whole write of another file extends it.
  void WriteBuffer(Operation op, int64_t offset);

  // WriteBuffer, then the file is closed (WriteClose). A write that fails
  // closes it too, without a word, so its lock is let go before the
  // failure reaches the program.
  void WriteBufferAndClose(Operation op, int64_t offset);

  // Writes the whole buffer to `offset`; the buffer is then the record as
  // read there (InitRecord).
  void WriteWholeBuffer(Operation op, int64_t offset);

  // Forgets the record as read, so the next write is whole (after writes
  // that went around the buffer).
  void ForgetRecordAsRead() { as_read_offset_ = -1; }

  // Puts every unit back to its program-start state: slot closed, buffer zero.
  static void ResetAll();

 private:
  // Writes one field's bits that differ from the record as read into the
  // file's current byte(s) of that field of `record`.
  void WriteChangedBits(Operation op, RecordBytes record, const Field& field);

  RecordFile file_;
  std::string_view prefix_;
  std::vector<uint8_t> buffer_;
  std::span<const Field> layout_;
  std::vector<uint8_t> as_read_;  // the record as last read or written
  int64_t as_read_offset_ = -1;   // where, or -1 when there is none
  int64_t seen_end_ = 0;          // see seen_end()
  std::string as_read_path_;      // in which file
  FileUnit* next_;                // the chain of all units, for ResetAll
};

class RecordUnit : public FileUnit {
 public:
  // Records are `record_length` bytes, numbered 1 to `last_record`;
  // `layout` gives the empty values InitRecord writes.
  RecordUnit(const BoardFile& file, std::string_view prefix, int32_t record_length, int32_t last_record,
             std::span<const Field> layout);

  void Open();
  void Close();
  void Read(int32_t n);
  void Write(int32_t n);
  int32_t Count();
  int64_t Length();  // the open file's length in bytes, of which Count is the whole records
  int64_t LengthSeen() const { return seen_end(); }
  void OpenRead(int32_t n);        // also locks record n, exclusively, until the close
  void OpenReadShared(int32_t n);  // the same with a shared lock, for a look-up
  void WriteClose(int32_t n);
  void ReadOnce(int32_t n);
  void WriteOnce(int32_t n);
  void InitRecord(int32_t n);

  // Whether record n lies wholly inside the file now (found as an open finds
  // it; a missing file holds no record). Opens nothing.
  bool RecordInFile(int32_t n);

 private:
  bool InRange(int32_t n) const { return n >= 1 && n <= last_record_; }
  int64_t OffsetOf(int32_t n) const { return (int64_t{n} - 1) * record_length_; }
  void OpenAndLock(std::string_view verb, int32_t n, LockKind kind);

  int32_t record_length_;
  int32_t last_record_;
};

// Stops the program at a call its caller got wrong (a debug build aborts
// with the message; a release build throws it as a BoardFileError).
[[noreturn]] void ProgrammingError(Operation op, const std::string& path, const std::string& what);

}  // namespace boarddata

#endif  // BOARDDATA_FILE_UNIT_H_
