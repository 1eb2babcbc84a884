// The one failure the library reports: a board file that could not be opened,
// read, written or measured, or a record operation on a unit that is not open.
// The library never recovers from it; the program's entry catches it, restores
// the terminal, prints what() and ends with the library's run-time error exit
// code (base::kRunTimeErrorExitCode).
#ifndef BOARDDATA_BOARD_FILE_ERROR_H_
#define BOARDDATA_BOARD_FILE_ERROR_H_

#include <stdexcept>
#include <string>

namespace boarddata {

class BoardFileError : public std::runtime_error {
 public:
  // what() is "<operation>: cannot <action> <path>: <reason>", for example
  // "FAreaRead: cannot read /bbs/MWORK/FAREA.DAT: Input/output error".
  BoardFileError(const std::string& operation, const std::string& action, const std::string& path,
                 const std::string& reason);
};

}  // namespace boarddata

#endif  // BOARDDATA_BOARD_FILE_ERROR_H_
