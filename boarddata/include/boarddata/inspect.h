// A readable view of the units for the sysop tool: every field of a unit's
// current buffer (a record, or an access-matrix entry) as name = value text,
// setting a field by name from text, where each board file is found, and the
// shape of an access matrix. Everything here works through the same layout
// tables and encoding rules as the named getters and setters.
#ifndef BOARDDATA_INSPECT_H_
#define BOARDDATA_INSPECT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boarddata {

enum class BoardFileId { kFArea, kMConf, kNetwork, kUsers, kUsersSpf, kUsersSpm, kDoorsTmp };

// The id of a board file by its name ("FAREA.DAT", any letter case).
std::optional<BoardFileId> BoardFileNamed(std::string_view name);

// The board's name of the file ("FAREA.DAT").
std::string_view BoardFileName(BoardFileId file);

// Where the file is found below the current WorkDir (with the same
// case-insensitive lookup the units use), and whether it exists there.
std::string BoardFilePath(BoardFileId file);
bool BoardFileExists(BoardFileId file);

struct FieldText {
  std::string name;   // "Name", "TextList(3)", "Private", "Networks", ...
  std::string value;  // texts trimmed as their getter gives them; numbers in
                      // decimal; flag bytes as 0xNN; raw bytes in hex
};

// Every field of the unit's buffer, in record order. Flag bytes give a line
// of their own before their named bits.
std::vector<FieldText> FieldTexts(BoardFileId file);

enum class SetResult { kSet, kNoSuchField, kBadValue };

// Sets one field of the unit's buffer from text: a text field takes the text
// (cut as its setter cuts it), an integer field a decimal number its setter
// accepts, a flag 0 or 1, "Networks" a list of network numbers 1 to 16
// ("1,3,16", or "" for none). Fields without accessor are not settable.
SetResult SetFieldFromText(BoardFileId file, std::string_view field, std::string_view value);

// The shape of an access matrix as its lengths give it now.
struct MatrixShape {
  int64_t length;   // of the matrix file
  int64_t columns;  // areas or conferences
  int64_t users;
  int64_t row_width;   // W, 0 when there are no users
  int64_t entry_size;  // E
};

// The shape of the open USERS.SPF / USERS.SPM (the unit must be open).
MatrixShape UsersSpfShape();
MatrixShape UsersSpmShape();

}  // namespace boarddata

#endif  // BOARDDATA_INSPECT_H_
