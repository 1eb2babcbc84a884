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
                 const std::string& reason, int error = 0);

  // The parts of what(), for a program that says more about the failure
  // than the library can (whose record it was, what a failed close of a
  // file it wrote may have lost).
  const std::string& operation() const { return operation_; }  // "UsersWriteClose"
  const std::string& action() const { return action_; }        // "open", "read", "write", "close", ...
  const std::string& failed_path() const { return failed_path_; }
  const std::string& reason() const { return reason_; }  // the errno text, or what else went wrong
  // The errno of the failed call, where the failure is one; 0 otherwise.
  int error() const { return error_; }

 private:
  std::string operation_;
  std::string action_;
  std::string failed_path_;
  std::string reason_;
  int error_;
};

// A write whose record no longer lies wholly inside its file: another
// process cut the file short (or removed it and made a new one) after the
// record was read. The length is taken right before each transfer, which is
// then refused, and right after it, which finds a cut that came during the
// transfer itself. The library never lengthens the file to hold the record
// again; it cuts it back only to take away bytes of its own write that stood
// past the cut (to the record's start). A program that must not make up a
// record (a door writing its caller's user record) tells this failure apart
// by its type.
class RecordOutsideFile : public BoardFileError {
 public:
  // `length_before` is the length taken before the transfer the cut came
  // during, or -1 when the record was found outside before anything of it
  // was written. `length_written_to` is the length the file was found at
  // when the write's own bytes may have stood past the cut and the file was
  // to be cut back to `length`, or -1.
  RecordOutsideFile(const std::string& operation, const std::string& path, int64_t record_offset, int64_t record_length,
                    int64_t length, int64_t length_before, const std::string& reason, int64_t length_written_to = -1);

  const std::string& path() const { return path_; }
  int64_t record_offset() const { return record_offset_; }
  int64_t record_length() const { return record_length_; }
  int64_t length() const { return length_; }  // the file's length as left
  int64_t length_before() const { return length_before_; }
  bool cut_during_write() const { return length_before_ >= 0; }
  int64_t length_written_to() const { return length_written_to_; }
  // The write's own bytes stood past the cut and were taken back: the file
  // was cut back to length(), the record's start.
  bool cut_back() const { return length_written_to_ >= 0 && length_ == record_offset_; }

 private:
  std::string path_;
  int64_t record_offset_;
  int64_t record_length_;
  int64_t length_;
  int64_t length_before_;
  int64_t length_written_to_;
};

}  // namespace boarddata

#endif  // BOARDDATA_BOARD_FILE_ERROR_H_
