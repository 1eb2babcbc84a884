// Readable display of board records.
#include "tools/record_display.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "doorkit/cp437.h"

namespace boardtools {
namespace {

using boarddata::BoardFileId;

// Bytes 0x20 to 0x7E pass unchanged. The rest, control bytes and 0x7F included, are replaced by
// their code page 437 glyph in UTF-8, so byte 0x82 comes out as é.
std::string Readable(const std::string& text) {
  std::string out;
  for (const char byte : text) {
    // Where char is signed, byte 0x82 would arrive as -126; the cast makes it 130 for the range
    // test and the glyph lookup.
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += doorkit::Cp437GlyphUtf8(c);
    }
  }
  return out;
}

// Takes only the file's id, so the values are those of the record last read for that file: a read
// must come first.
void ShowFields(BoardFileId file, std::ostream& out) {
  for (const boarddata::FieldText& field : boarddata::FieldTexts(file)) {
    out << field.name << " = " << Readable(field.value) << "\n";
  }
}

// Gives files with differing record number types one interface, so that ShowRecords can run open,
// count, read and close without knowing the file.
struct RecordUnit {
  BoardFileId id;
  void (*open)();
  void (*read)(int32_t n);
  int32_t (*count)();
  void (*close)();
  // Highest record number ShowRecords passes to read. It keeps n inside the narrower type that
  // read casts to: 32768 as int16_t would turn negative.
  int32_t last_record;
};

const RecordUnit kRecordUnits[] = {
    {BoardFileId::kFArea, boarddata::FAreaOpen, [](int32_t n) { boarddata::FAreaRead(static_cast<int16_t>(n)); },
     boarddata::FAreaCount, boarddata::FAreaClose, INT16_MAX},
    {BoardFileId::kMConf, boarddata::MConfOpen, [](int32_t n) { boarddata::MConfRead(static_cast<int16_t>(n)); },
     boarddata::MConfCount, boarddata::MConfClose, INT16_MAX},
    {BoardFileId::kNetwork, boarddata::NetworkOpen, [](int32_t n) { boarddata::NetworkRead(static_cast<int16_t>(n)); },
     boarddata::NetworkCount, boarddata::NetworkClose, 16},
    {BoardFileId::kUsers, boarddata::UsersOpen, [](int32_t n) { boarddata::UsersRead(static_cast<uint16_t>(n)); },
     boarddata::UsersCount, boarddata::UsersClose, UINT16_MAX},
};

// An id without a row in the table gets the first row, kFArea.
const RecordUnit& UnitOf(BoardFileId file) {
  for (const RecordUnit& unit : kRecordUnits) {
    if (unit.id == file) return unit;
  }
  return kRecordUnits[0];
}

struct Matrix {
  BoardFileId id;
  // Singular, since ShowMatrix adds the "s" where it needs the plural.
  const char* columns;
  void (*open)();
  void (*read)(uint16_t, int16_t);
  boarddata::MatrixShape (*shape)();
  int (*access)();
  int16_t (*entries_per_user)();
  void (*close)();
};

// Every id other than kUsersSpf gets the conference matrix.
Matrix MatrixOf(BoardFileId file) {
  if (file == BoardFileId::kUsersSpf) {
    return {file,
            "file area",
            boarddata::UsersSpfOpen,
            boarddata::UsersSpfRead,
            boarddata::UsersSpfShape,
            boarddata::UsersSpfGetAccess,
            boarddata::UsersSpfEntriesPerUser,
            boarddata::UsersSpfClose};
  }
  return {file,
          "conference",
          boarddata::UsersSpmOpen,
          boarddata::UsersSpmRead,
          boarddata::UsersSpmShape,
          boarddata::UsersSpmGetAccess,
          boarddata::UsersSpmEntriesPerUser,
          boarddata::UsersSpmClose};
}

// Replaces the current users record, so a caller that still needs an earlier one must take its
// values first.
std::string UserName(uint16_t user) {
  boarddata::UsersReadOnce(user);
  return Readable(boarddata::UsersGetName());
}

}  // namespace

// The shape is held by value, so it stays usable after the close.
boarddata::MatrixShape MatrixShapeOf(BoardFileId file) {
  const Matrix matrix = MatrixOf(file);
  matrix.open();
  const boarddata::MatrixShape shape = matrix.shape();
  matrix.close();
  return shape;
}

void ShowRecords(BoardFileId file, std::optional<int32_t> record, std::ostream& out) {
  const RecordUnit& unit = UnitOf(file);
  // Checked before the open, so the throw leaves no file open. The limit is last_record, not the
  // count: with 3 network records, 16 is shown as beyond the end, while 17 is refused.
  if (record && (*record < 1 || *record > unit.last_record)) {
    throw std::invalid_argument("record " + std::to_string(*record) + " is not a record number of " +
                                std::string(boarddata::BoardFileName(file)) + " (1 to " +
                                std::to_string(unit.last_record) + ")");
  }
  unit.open();
  const int32_t count = unit.count();
  const int32_t first = record.value_or(1);
  // Without a requested record the count is capped too: 20 network records would show 1 to 16. A
  // count of 0 skips the loop.
  const int32_t last = record ? *record : std::min(count, unit.last_record);
  for (int32_t n = first; n <= last; ++n) {
    unit.read(n);
    if (n > first) out << "\n";
    out << boarddata::BoardFileName(file) << " record " << n << " of " << count
        << (n > count ? " (beyond the end: reads as empty)" : "") << "\n";
    ShowFields(file, out);
  }
  if (count == 0 && !record) out << boarddata::BoardFileName(file) << " holds no records\n";
  unit.close();
}

// Without a user it prints the shape and a line of grants per user, and column is ignored. With a
// user it prints that user's fields for one column or for all.
void ShowMatrix(BoardFileId file, std::optional<int32_t> user, std::optional<int32_t> column, std::ostream& out) {
  const Matrix matrix = MatrixOf(file);
  matrix.open();
  const boarddata::MatrixShape shape = matrix.shape();
  const std::string name(boarddata::BoardFileName(file));
  if (!user) {
    out << name << " length = " << shape.length << "\n"
        << name << " users = " << shape.users << "\n"
        << name << " " << matrix.columns << "s = " << shape.columns << "\n"
        << name << " row width = " << shape.row_width << "\n"
        << name << " entries per user = " << matrix.entries_per_user() << "\n";
    // The counter is wider than the uint16_t that read takes; a 16-bit one would wrap from 65535
    // to 0 and never end the loop.
    for (int64_t u = 1; u <= shape.users; ++u) {
      std::string granted;
      for (int64_t c = 1; c <= shape.columns; ++c) {
        matrix.read(static_cast<uint16_t>(u), static_cast<int16_t>(c));
        // Only an access value of exactly 1 counts as granted; columns 1 and 3 give "1, 3".
        if (matrix.access() == 1) granted += (granted.empty() ? "" : ", ") + std::to_string(c);
      }
      out << "user " << u << " (" << UserName(static_cast<uint16_t>(u)) << ") granted " << matrix.columns
          << "s = " << (granted.empty() ? "none" : granted) << "\n";
    }
  } else {
    // The limits come from the shape, so this check has to follow the open, and the matrix is
    // closed by hand before the throw.
    if (*user < 1 || *user > shape.users || (column && (*column < 1 || *column > shape.columns))) {
      matrix.close();
      throw std::invalid_argument(name + " has users 1 to " + std::to_string(shape.users) + " and " + matrix.columns +
                                  "s 1 to " + std::to_string(shape.columns));
    }
    const int64_t first = column.value_or(1);
    const int64_t last = column ? *column : shape.columns;
    for (int64_t c = first; c <= last; ++c) {
      matrix.read(static_cast<uint16_t>(*user), static_cast<int16_t>(c));
      if (c > first) out << "\n";
      out << name << " user " << *user << ", " << matrix.columns << " " << c << "\n";
      ShowFields(file, out);
    }
  }
  matrix.close();
}

void ShowDoorsTmp(std::ostream& out) {
  boarddata::DoorsTmpReadOnce();
  out << "DOORS.TMP record\n";
  ShowFields(BoardFileId::kDoorsTmp, out);
}

}  // namespace boardtools
