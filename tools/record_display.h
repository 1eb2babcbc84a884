// Showing the records of a board file in readable form: one "field = value"
// line per field, texts turned from code page 437 into UTF-8 for the terminal.
#ifndef TOOLS_RECORD_DISPLAY_H_
#define TOOLS_RECORD_DISPLAY_H_

#include <cstdint>
#include <optional>
#include <ostream>

#include "boarddata/inspect.h"

namespace boardtools {

// Out-of-range numbers throw std::invalid_argument.

// Shows record `record` of a record file (FAREA.DAT, MCONF.DAT, NETWORK.DAT,
// USERS.DAT), or every record when there is none. WorkDir must be set and the
// file must exist.
void ShowRecords(boarddata::BoardFileId file, std::optional<int32_t> record, std::ostream& out);

// Shows USERS.SPF or USERS.SPM: without a user its shape and, per user, the
// columns granted; with a user that user's row, or one entry with a column too.
void ShowMatrix(boarddata::BoardFileId file, std::optional<int32_t> user, std::optional<int32_t> column,
                std::ostream& out);

// The shape of USERS.SPF or USERS.SPM (WorkDir must be set): opened, measured
// and closed.
boarddata::MatrixShape MatrixShapeOf(boarddata::BoardFileId file);

// Shows the hand-off record of DOORS.TMP.
void ShowDoorsTmp(std::ostream& out);

}  // namespace boardtools

#endif  // TOOLS_RECORD_DISPLAY_H_
