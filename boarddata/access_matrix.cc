// The private-access matrix engine.
#include "boarddata/access_matrix.h"

#include <algorithm>

#include "boarddata/board_files.h"

namespace boarddata {

// Works the private-access matrix through one entry buffer, inherited from FileUnit: reads fill
// it, writes send it out. An entry operation checks the pair with Validate, turns it into an
// offset with EntryOffset, then hands that to ReadEntryAt or WriteEntry. The OpenRead, OpenWrite
// and Once forms and LookUp open the matrix themselves, while Read, Write, EntriesPerUser,
// ClearUser and Shape need it open already. The column file is kept by reference, so it must
// outlive this object.
AccessMatrix::AccessMatrix(const BoardFile& file, std::string_view prefix, const BoardFile& column_file,
                           int64_t column_record_length, std::span<const Field> entry_layout, int64_t entry_size)
    : FileUnit(file, prefix, static_cast<size_t>(entry_size), entry_layout),
      column_file_(column_file),
      column_record_length_(column_record_length),
      entry_size_(entry_size) {}

void AccessMatrix::Open() { file().Open(op("Open")); }

void AccessMatrix::Close() { file().Close(op("Close")); }

// Halves go to the even count: a file of 2.5 records has 2 columns, one of 3.5 has 4.
int64_t AccessMatrix::Columns(Operation op) const {
  return RoundedQuotient(LengthOfBoardFile(op, column_file_), column_record_length_);
}

int64_t AccessMatrix::Users(Operation op) const {
  return RoundedQuotient(LengthOfBoardFile(op, kUsersFile), kUsersRecordLength);
}

// A pair that passes proves users is at least 1, which is what lets EntryOffset divide by it. The
// counts are handed back so that the offset rests on the same user count as the range check.
std::optional<AccessMatrix::Counts> AccessMatrix::Validate(Operation op, uint16_t user, int16_t column) const {
  const int64_t columns = Columns(op);
  if (column < 1 || column > columns) return std::nullopt;
  const int64_t users = Users(op);
  if (user < 1 || user > users) return std::nullopt;
  return Counts{columns, users};
}

// With 10 users, 13-byte entries and a length of 390, a row is 39 bytes. User 2, column 3 starts
// 26 into the row, ends exactly at 39 and gets offset 65; column 4 would end at 52 and gets
// nothing.
std::optional<int64_t> AccessMatrix::EntryOffset(Operation op, const Counts& counts, uint16_t user, int16_t column) {
  const int64_t row_width = RoundedQuotient(file().Length(op), counts.users);
  const int64_t within_row = (int64_t{column} - 1) * entry_size_;
  if (within_row + entry_size_ > row_width) return std::nullopt;
  return (int64_t{user} - 1) * row_width + within_row;
}

void AccessMatrix::ReadEntryAt(Operation op, std::optional<int64_t> offset) {
  if (offset) {
    ReadBuffer(op, *offset);
  } else {
    std::fill(buffer().begin(), buffer().end(), uint8_t{0});
    ForgetRecordAsRead();
  }
}

bool AccessMatrix::WriteEntry(Operation op, const Counts& counts, uint16_t user, int16_t column) {
  const std::optional<int64_t> offset = EntryOffset(op, counts, user, column);
  if (!offset) return false;  // outside the row: writing it would lengthen the file
  WriteBuffer(op, *offset);
  return true;
}

// A pair out of range leaves the buffer as it was, so an earlier entry may still be in it; only an
// entry outside its row turns into zeros.
void AccessMatrix::Read(uint16_t user, int16_t column) {
  const Operation read = op("Read");
  if (auto counts = Validate(read, user, column)) ReadEntryAt(read, EntryOffset(read, *counts, user, column));
}

bool AccessMatrix::Write(uint16_t user, int16_t column) {
  const Operation write = op("Write");
  auto counts = Validate(write, user, column);
  return counts && WriteEntry(write, *counts, user, column);
}

// The range check comes before the open, so a refused pair leaves the file unopened. The lock
// comes before the read, so the bytes read are those the lock covers. An entry outside its row
// takes no lock, yet the file stays open and the buffer is zeros.
void AccessMatrix::OpenAndLock(std::string_view verb, uint16_t user, int16_t column, LockKind kind) {
  const Operation open_read = op(verb);
  auto counts = Validate(open_read, user, column);
  if (!counts) return;
  file().Open(open_read);
  const std::optional<int64_t> offset = EntryOffset(open_read, *counts, user, column);
  if (offset) {
    file().HoldLock(open_read, *offset, entry_size_, kind,
                    "entry of user " + std::to_string(user) + ", column " + std::to_string(column));
  }
  ReadEntryAt(open_read, offset);
}

void AccessMatrix::OpenRead(uint16_t user, int16_t column) {
  OpenAndLock("OpenRead", user, column, LockKind::kExclusive);
}

void AccessMatrix::OpenReadShared(uint16_t user, int16_t column) {
  OpenAndLock("OpenReadShared", user, column, LockKind::kShared);
}

// False does not tell whether the file is open: a pair out of range returns before the open, an
// entry outside its row after it.
bool AccessMatrix::OpenWrite(uint16_t user, int16_t column) {
  const Operation open_write = op("OpenWrite");
  auto counts = Validate(open_write, user, column);
  if (!counts) return false;
  file().Open(open_write);
  return WriteEntry(open_write, *counts, user, column);
}

void AccessMatrix::ReadOnce(uint16_t user, int16_t column) {
  const Operation read_once = op("ReadOnce");
  auto counts = Validate(read_once, user, column);
  if (!counts) return;
  file().Open(read_once);
  ReadEntryAt(read_once, EntryOffset(read_once, *counts, user, column));
  file().Close(read_once);
}

bool AccessMatrix::WriteOnce(uint16_t user, int16_t column) {
  const Operation write_once = op("WriteOnce");
  auto counts = Validate(write_once, user, column);
  if (!counts) return false;
  file().Open(write_once);
  const bool written = WriteEntry(write_once, *counts, user, column);
  file().Close(write_once);
  return written;
}

// The lengths must match the matrix as it stands. Had it grown to 11 rows of 39 bytes (429) while
// users_length still gave 10, the width would come out as 43 and the offsets of later rows would
// be off.
void AccessMatrix::LookUp(uint16_t user, int16_t column, int64_t users_length, int64_t column_length) {
  const Operation look_up = op("LookUp");
  const int64_t columns = RoundedQuotient(column_length, column_record_length_);
  const int64_t users = RoundedQuotient(users_length, kUsersRecordLength);
  if (column < 1 || column > columns || user < 1 || user > users) return;
  file().Open(look_up);
  ReadEntryAt(look_up, EntryOffset(look_up, Counts{columns, users}, user, column));
  file().Close(look_up);
}

int16_t AccessMatrix::EntriesPerUser() {
  const Operation entries = op("EntriesPerUser");
  if (Columns(entries) <= 0) return 0;
  const int64_t users = Users(entries);
  if (users == 0) return 0;
  // Dividing once by users * E rounds once: 390 / (10 * 13) gives 3.
  return static_cast<int16_t>(RoundedQuotient(file().Length(entries), users * entry_size_));
}

void AccessMatrix::ClearUser(uint16_t user) {
  const Operation clear = op("ClearUser");
  const int64_t columns = Columns(clear);
  if (columns <= 0) return;
  const int64_t users = Users(clear);
  if (user < 1 || user > users) return;
  const int64_t length = file().Length(clear);
  // Rows the file would hold at full width; fewer than `user` means the row is missing. With 3
  // columns of 13 bytes, 11 users and a length of 390 this is 10, so user 11 gets width 390 / 10 =
  // 39 and offset 390, the end of the file.
  const int64_t rows = RoundedQuotient(length, columns * entry_size_);
  int64_t row_width;
  if (rows >= user) {
    row_width = RoundedQuotient(length, users);
  } else if (users > 1) {
    row_width = RoundedQuotient(length, users - 1);  // the width before the user came
  } else {
    row_width = 0;  // the only user's row starts at 0 whatever the width
  }
  // A row that is there may be narrower than the column count; its last
  // entries then do not exist, and zeroing them would take access away
  // from the next user. A missing row is the end of the file, and is made
  // whole.
  const int64_t entries = rows >= user ? std::min(columns, row_width / entry_size_) : columns;
  std::fill(buffer().begin(), buffer().end(), uint8_t{0});
  ForgetRecordAsRead();  // the entries go around the buffer's record
  int64_t offset = (int64_t{user} - 1) * row_width;
  // Going up from the first column, a row made at the end of the file grows it entry by entry
  // without a gap.
  for (int64_t column = 0; column < entries; ++column, offset += entry_size_) {
    file().Write(clear, offset, buffer());
  }
}

MatrixShape AccessMatrix::Shape() {
  const Operation shape = op("Shape");
  MatrixShape result{};
  result.length = file().Length(shape);
  result.columns = Columns(shape);
  result.users = Users(shape);
  result.row_width = result.users > 0 ? RoundedQuotient(result.length, result.users) : 0;
  result.entry_size = entry_size_;
  return result;
}

}  // namespace boarddata
