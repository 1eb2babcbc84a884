// Test support: a system-call table for the library's seam that hands every
// call to the real system, records what it was asked (call, path, offset,
// size, lock type), and injects the faults a test arms: an errno for the
// n-th call of a name, for every call, or for opens that ask for write
// access; writes cut short to a few bytes per call. While one exists it is
// the library's table; its destruction puts the real one back. For the
// library's own tests only: it includes the seam's private header, which the
// doors' tests do not see.
#ifndef BOARDDATA_TESTING_FAKE_SYSCALLS_H_
#define BOARDDATA_TESTING_FAKE_SYSCALLS_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "boarddata/file_io.h"

namespace boarddata::testing {

class FakeSyscalls {
 public:
  struct Call {
    std::string name;  // "open", "pread", "pwrite", "lock", "nanosleep", ...
    std::string path;  // the path, or the path the descriptor was opened for
    int64_t offset = 0;
    int64_t size = 0;  // bytes asked for; milliseconds for nanosleep
    int flags = 0;     // open flags; F_RDLCK or F_WRLCK for a lock
    int error = 0;     // errno the call ended with, 0 when it succeeded
  };

  FakeSyscalls();
  ~FakeSyscalls();
  FakeSyscalls(const FakeSyscalls&) = delete;
  FakeSyscalls& operator=(const FakeSyscalls&) = delete;

  // The `skip`+1-th next call named `call` fails with `error`, and with
  // `times` > 1 that many calls from there on (-1: every one).
  void Fail(std::string_view call, int error, int skip = 0, int times = 1);

  // Every open that asks for write access (read/write or write-only) fails
  // with `error`, as on a read-only file system or a file without write
  // permission; read-only opens go through.
  void FailWritableOpens(int error);

  // Each pwrite moves at most `bytes` (0: no limit), as a full pipe of a
  // slow file system or a signal might cut it.
  void LimitWrites(int64_t bytes) { write_limit_ = bytes; }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> CallsNamed(std::string_view name) const;

 private:
  struct Rule {
    std::string call;
    int error;
    int skip;
    int times;
  };
  friend struct FakeSyscallsAccess;

  // The errno the next call named `name` is to fail with, or 0.
  int Injected(std::string_view name);
  std::string PathOf(int fd) const;

  std::vector<Rule> rules_;
  int writable_open_error_ = 0;
  int64_t write_limit_ = 0;
  std::vector<Call> calls_;
  std::map<int, std::string> paths_;
  file_io::Syscalls table_;
};

}  // namespace boarddata::testing

#endif  // BOARDDATA_TESTING_FAKE_SYSCALLS_H_
