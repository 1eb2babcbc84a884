// The recording, fault-injecting system-call table.
#include "boarddata/testing/fake_syscalls.h"

#include <cerrno>
#include <stdexcept>

namespace boarddata::testing {

// The table holds plain function pointers; they reach the one fake in use
// through this pointer.
namespace {
// Stands in for the library's system-call table: a recorded call is first checked against the
// armed rules and noted, and goes on to the real table only when no fault applies. The constructor
// sets this pointer before it installs the table, and the destructor clears it after taking the
// table out, so the static functions find a live fake while installed. Readdir and Closedir pass
// straight through, and Nanosleep never reaches the system.
FakeSyscalls* active = nullptr;
}  // namespace

struct FakeSyscallsAccess {
  using Call = FakeSyscalls::Call;
  static FakeSyscalls& Fake() { return *active; }
  static const file_io::Syscalls& Real() { return file_io::RealSyscalls(); }

  // Records the call; fails it with the injected errno when one is armed.
  static bool Inject(Call call, int* error) {
    FakeSyscalls& fake = Fake();
    *error = fake.Injected(call.name);
    // The entry is pushed before the real call runs, so calls_.back() is the current call when
    // Ended or Open fills in its error.
    call.error = *error;
    fake.calls_.push_back(std::move(call));
    if (*error != 0) errno = *error;
    return *error != 0;
  }
  static void Ended(int result) {
    // Has to follow the real call directly, before anything else can change errno, which is read
    // only on failure because success need not clear it.
    if (result < 0) Fake().calls_.back().error = errno;
  }

  static int Open(const char* path, int flags, mode_t mode) {
    int error;
    if (Inject({"open", path, 0, 0, flags, 0}, &error)) return -1;
    const int access = flags & O_ACCMODE;
    // Checked after Inject, so a refused open is still on record and has counted against the rules
    // for "open".
    if (Fake().writable_open_error_ != 0 && (access == O_RDWR || access == O_WRONLY)) {
      errno = Fake().writable_open_error_;
      Fake().calls_.back().error = errno;
      return -1;
    }
    const int fd = Real().open(path, flags, mode);
    Ended(fd);
    if (fd >= 0) Fake().paths_[fd] = path;
    return fd;
  }
  static int Close(int fd) {
    int error;
    // Looked up before the erase, as the record needs the path. The entry goes before the real
    // close, since the system may then hand out the same number again.
    const std::string path = Fake().PathOf(fd);
    Fake().paths_.erase(fd);
    if (Inject({"close", path, 0, 0, 0, 0}, &error)) {
      Real().close(fd);  // Linux releases the descriptor whatever close reports
      return -1;
    }
    const int rc = Real().close(fd);
    Ended(rc);
    return rc;
  }
  static int Fstat(int fd, struct stat* st) {
    int error;
    if (Inject({"fstat", Fake().PathOf(fd), 0, 0, 0, 0}, &error)) return -1;
    const int rc = Real().fstat(fd, st);
    Ended(rc);
    return rc;
  }
  static int Stat(const char* path, struct stat* st) {
    int error;
    if (Inject({"stat", path, 0, 0, 0, 0}, &error)) return -1;
    const int rc = Real().stat(path, st);
    Ended(rc);
    return rc;
  }
  static int Lstat(const char* path, struct stat* st) {
    int error;
    if (Inject({"lstat", path, 0, 0, 0, 0}, &error)) return -1;
    const int rc = Real().lstat(path, st);
    Ended(rc);
    return rc;
  }
  static ssize_t Pread(int fd, void* into, size_t size, off_t offset) {
    int error;
    if (Inject({"pread", Fake().PathOf(fd), offset, static_cast<int64_t>(size), 0, 0}, &error)) {
      return -1;
    }
    const ssize_t n = Real().pread(fd, into, size, offset);
    // Only the sign matters to Ended, so a large byte count is never narrowed to int.
    Ended(static_cast<int>(n < 0 ? -1 : 0));
    return n;
  }
  static ssize_t Pwrite(int fd, const void* from, size_t size, off_t offset) {
    int error;
    if (Inject({"pwrite", Fake().PathOf(fd), offset, static_cast<int64_t>(size), 0, 0}, &error)) {
      return -1;
    }
    const int64_t limit = Fake().write_limit_;
    // The record keeps the size asked for; only the real call is cut. With a limit of 3, a 10-byte
    // write passes 3 bytes on, and the caller has to write the rest itself.
    if (limit > 0 && static_cast<int64_t>(size) > limit) size = static_cast<size_t>(limit);
    const ssize_t n = Real().pwrite(fd, from, size, offset);
    Ended(static_cast<int>(n < 0 ? -1 : 0));
    return n;
  }
  static int Lock(int fd, struct flock* range) {
    int error;
    if (Inject({"lock", Fake().PathOf(fd), range->l_start, range->l_len, range->l_type, 0},
               &error)) {
      return -1;
    }
    const int rc = Real().lock(fd, range);
    Ended(rc);
    return rc;
  }
  static DIR* Opendir(const char* path) {
    int error;
    if (Inject({"opendir", path, 0, 0, 0, 0}, &error)) return nullptr;
    return Real().opendir(path);
  }
  static dirent* Readdir(DIR* dir) { return Real().readdir(dir); }
  static int Mkdir(const char* path, mode_t mode) {
    int error;
    if (Inject({"mkdir", path, 0, 0, static_cast<int>(mode), 0}, &error)) return -1;
    const int rc = Real().mkdir(path, mode);
    Ended(rc);
    return rc;
  }
  static int Unlink(const char* path) {
    int error;
    if (Inject({"unlink", path, 0, 0, 0, 0}, &error)) return -1;
    const int rc = Real().unlink(path);
    Ended(rc);
    return rc;
  }
  static int Closedir(DIR* dir) { return Real().closedir(dir); }
  // The fake never sleeps: a lock wait runs through in no time.
  static int Nanosleep(const timespec* wait, timespec*) {
    int error;
    // Whole milliseconds, the remainder dropped: 1 s and 250,000,000 ns give 1250.
    const int64_t ms = wait->tv_sec * 1000 + wait->tv_nsec / 1000000;
    if (Inject({"nanosleep", "", 0, ms, 0, 0}, &error)) return -1;
    return 0;
  }
};

// The table is filled by position, so this order has to match the members of file_io::Syscalls.
FakeSyscalls::FakeSyscalls()
    : table_{FakeSyscallsAccess::Open,    FakeSyscallsAccess::Close,    FakeSyscallsAccess::Fstat,
             FakeSyscallsAccess::Stat,    FakeSyscallsAccess::Lstat,    FakeSyscallsAccess::Pread,
             FakeSyscallsAccess::Pwrite,  FakeSyscallsAccess::Lock,     FakeSyscallsAccess::Opendir,
             FakeSyscallsAccess::Readdir, FakeSyscallsAccess::Closedir, FakeSyscallsAccess::Nanosleep,
             FakeSyscallsAccess::Mkdir,   FakeSyscallsAccess::Unlink} {
  // Throws before anything is installed. The destructor does not run for an object whose
  // constructor threw, so the first fake stays in place.
  if (active != nullptr) throw std::logic_error("one FakeSyscalls at a time");
  active = this;
  file_io::UseSyscalls(&table_);
}

FakeSyscalls::~FakeSyscalls() {
  file_io::UseSyscalls(nullptr);
  active = nullptr;
}

void FakeSyscalls::Fail(std::string_view call, int error, int skip, int times) {
  rules_.push_back({std::string(call), error, skip, times});
}

void FakeSyscalls::FailWritableOpens(int error) { writable_open_error_ = error; }

std::vector<FakeSyscalls::Call> FakeSyscalls::CallsNamed(std::string_view name) const {
  std::vector<Call> named;
  for (const Call& call : calls_) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

// The first armed rule that matches and is due wins, and rules behind it do not count the call.
// With skip 2 and times 1, two calls bring skip to 0, the third fails and leaves times at 0, and
// the fourth passes. A negative times is never counted down.
int FakeSyscalls::Injected(std::string_view name) {
  for (Rule& rule : rules_) {
    if (rule.call != name || rule.times == 0) continue;
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    if (rule.times > 0) --rule.times;
    return rule.error;
  }
  return 0;
}

std::string FakeSyscalls::PathOf(int fd) const {
  const auto found = paths_.find(fd);
  return found == paths_.end() ? "" : found->second;
}

}  // namespace boarddata::testing
