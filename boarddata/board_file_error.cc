// The library's failure reports.
#include "boarddata/board_file_error.h"

namespace boarddata {

// The what() text is put together once, as "UsersWriteClose: cannot write <path>: <reason>", and
// its parts are also kept singly beside the error number.
BoardFileError::BoardFileError(const std::string& operation, const std::string& action, const std::string& path,
                               const std::string& reason, int error)
    : std::runtime_error(operation + ": cannot " + action + " " + path + ": " + reason),
      operation_(operation),
      action_(action),
      failed_path_(path),
      reason_(reason),
      error_(error) {}

// The action is fixed as "write" and no error number is passed on. A length that does not apply is
// -1: a refusal before the transfer has -1 for length_before and length_written_to.
RecordOutsideFile::RecordOutsideFile(const std::string& operation, const std::string& path, int64_t record_offset,
                                     int64_t record_length, int64_t length, int64_t length_before,
                                     const std::string& reason, int64_t length_written_to)
    : BoardFileError(operation, "write", path, reason),
      path_(path),
      record_offset_(record_offset),
      record_length_(record_length),
      length_(length),
      length_before_(length_before),
      length_written_to_(length_written_to) {}

}  // namespace boarddata
