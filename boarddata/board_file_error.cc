// The library's failure report.
#include "boarddata/board_file_error.h"

namespace boarddata {

BoardFileError::BoardFileError(const std::string& operation, const std::string& action, const std::string& path,
                               const std::string& reason)
    : std::runtime_error(operation + ": cannot " + action + " " + path + ": " + reason) {}

}  // namespace boarddata
