// The engine of the two private-access matrices (USERS.SPF for file areas,
// USERS.SPM for conferences): one row per user in USERS.DAT order, one entry
// of E bytes per area or conference. The shape is stored nowhere; every call
// works it out afresh from the file lengths:
//   columns  = length of the column file (FAREA.DAT or MCONF.DAT) / its
//              record length, rounded, halves to even;
//   users    = length of USERS.DAT / 1024, rounded the same way;
//   row width W = length of the matrix / users, rounded the same way;
//   entry of user u, column c at (u - 1) * W + (c - 1) * E, in 64-bit
//              arithmetic (on a large board the 32-bit product overflows and
//              would address another user's entry).
// A pair (u, c) outside 1..users or 1..columns makes an operation do nothing.
// An entry that does not fit inside its own row (a matrix narrower than the
// column count) reads as zeros, that is no access, and is never written, so
// no user's entry is ever taken from or written into another user's row; the
// writes report it as refused. (Writing it would lengthen the file, and since
// every row width is computed from the file's length, shift every user's
// entries.)
#ifndef BOARDDATA_ACCESS_MATRIX_H_
#define BOARDDATA_ACCESS_MATRIX_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "boarddata/file_unit.h"
#include "boarddata/inspect.h"
#include "boarddata/record_layout.h"

namespace boarddata {

class AccessMatrix : public FileUnit {
 public:
  AccessMatrix(const BoardFile& file, std::string_view prefix, const BoardFile& column_file,
               int64_t column_record_length, std::span<const Field> entry_layout, int64_t entry_size);

  void Open();
  void Close();
  void Read(uint16_t user, int16_t column);
  // The writes say whether the entry was written: false when the pair is
  // outside the matrix or the entry outside its user's row (refused).
  bool Write(uint16_t user, int16_t column);
  void OpenRead(uint16_t user, int16_t column);        // also locks the entry until the close
  void OpenReadShared(uint16_t user, int16_t column);  // the same with a shared lock
  bool OpenWrite(uint16_t user, int16_t column);
  void ReadOnce(uint16_t user, int16_t column);
  // ReadOnce for a caller that has just taken the lengths of USERS.DAT and
  // of the column file itself (with the records it read there): the shape
  // is worked out from them and the matrix's own length, and the entry is
  // read without a lock.
  void LookUp(uint16_t user, int16_t column, int64_t users_length, int64_t column_length);
  bool WriteOnce(uint16_t user, int16_t column);

  // Entries in a row of the open file: (length / users) / E rounded; 0 when
  // there are no columns or no users (the width would divide by zero).
  int16_t EntriesPerUser();

  // Writes zero entries for every column into the user's row of the open
  // file, one entry at a time, leaving the entry buffer zero. A row that is
  // missing (the user just appended to USERS.DAT) goes where the old number of
  // users puts it; for the first and only user that is offset 0.
  void ClearUser(uint16_t user);

  // The shape of the open file (for the sysop tool).
  MatrixShape Shape();

 private:
  struct Counts {
    int64_t columns;
    int64_t users;
  };
  int64_t Columns(Operation op) const;
  int64_t Users(Operation op) const;
  std::optional<Counts> Validate(Operation op, uint16_t user, int16_t column) const;
  // The entry's offset in the open file, or nothing when it lies outside its row.
  std::optional<int64_t> EntryOffset(Operation op, const Counts& counts, uint16_t user, int16_t column);
  // Reads the entry at `offset`; with none, the buffer is an entry of zeros.
  void ReadEntryAt(Operation op, std::optional<int64_t> offset);
  bool WriteEntry(Operation op, const Counts& counts, uint16_t user, int16_t column);
  void OpenAndLock(std::string_view verb, uint16_t user, int16_t column, LockKind kind);

  const BoardFile& column_file_;
  int64_t column_record_length_;
  int64_t entry_size_;
};

}  // namespace boarddata

#endif  // BOARDDATA_ACCESS_MATRIX_H_
