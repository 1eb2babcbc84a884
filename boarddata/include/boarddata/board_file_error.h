// The one failure the library reports: a board file that could not be opened,
// read, written or measured, or a record operation on a unit that is not open.
// The library never recovers from it; the program's entry catches it, restores
// the terminal, prints what() and ends with the library's run-time error exit
// code (base::kRunTimeErrorExitCode).
#ifndef BOARDDATA_BOARD_FILE_ERROR_H_
#define BOARDDATA_BOARD_FILE_ERROR_H_

#include <cstdint>
#include <stdexcept>
#include <string>

namespace boarddata {

class BoardFileError : public std::runtime_error {
 public:
  // what() is "<operation>: cannot <action> <path>: <reason>", for example
  // "FAreaRead: cannot read /bbs/MWORK/FAREA.DAT: Input/output error".
  BoardFileError(const std::string& operation, const std::string& action, const std::string& path,
                 const std::string& reason);

  // The parts of what(), for a program that says more about the failure
  // than the library can (whose record it was, what a failed close of a
  // file it wrote may have lost).
  const std::string& operation() const { return operation_; }  // "UsersWriteClose"
  const std::string& action() const { return action_; }        // "open", "read", "write", "close", ...
  const std::string& failed_path() const { return failed_path_; }
  const std::string& reason() const { return reason_; }  // the errno text, or what else went wrong

 private:
  std::string operation_;
  std::string action_;
  std::string failed_path_;
  std::string reason_;
};

// A write whose record no longer lies wholly inside its file: another
// process cut the file short (or removed it and made a new one) after the
// record was read. The length is taken right before each transfer, which is
// then refused, and right after it, which finds a cut that came during the
// transfer itself. The library never lengthens the file to hold the record
// again, nor cuts it back. A program that must not make up a record (a door
// writing its caller's user record) tells this failure apart by its type.
class RecordOutsideFile : public BoardFileError {
 public:
  // `length_before` is the length taken before the transfer the cut came
  // during, or -1 when the record was found outside before anything of it
  // was written.
  RecordOutsideFile(const std::string& operation, const std::string& path, int64_t record_offset, int64_t record_length,
                    int64_t length, int64_t length_before, const std::string& reason);

  const std::string& path() const { return path_; }
  int64_t record_offset() const { return record_offset_; }
  int64_t record_length() const { return record_length_; }
  int64_t length() const { return length_; }  // the file's length as found
  int64_t length_before() const { return length_before_; }
  bool cut_during_write() const { return length_before_ >= 0; }

 private:
  std::string path_;
  int64_t record_offset_;
  int64_t record_length_;
  int64_t length_;
  int64_t length_before_;
};

}  // namespace boarddata

#endif  // BOARDDATA_BOARD_FILE_ERROR_H_
