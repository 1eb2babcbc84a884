// A file system in memory for kit tests: files and directories under a
// current directory of its own ("/door"), a record of every call the kit
// made, and failures a test asks for (EIO on a read, ENOSPC or a short
// write, ENOLCK or EACCES on an open), so that the kit's behaviour on each
// is tested in-process.
#ifndef DOORKIT_TESTING_FAKE_FILE_SYSTEM_H_
#define DOORKIT_TESTING_FAKE_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doorkit/os/file_system.h"

namespace doorkit::testing {

class FakeFileSystem final : public FileSystem {
 public:
  enum class Call { kOpen, kRead, kWrite, kClose, kStat, kListDirectory, kUnlink, kChangeDirectory };

  FakeFileSystem();

  int Open(const std::string& path, OpenFor purpose) override;
  int64_t Read(int fd, char* buffer, size_t size) override;
  int64_t Write(int fd, const char* bytes, size_t size) override;
  int Close(int fd) override;
  int Stat(const std::string& path, EntryKind& kind) override;
  int ListDirectory(const std::string& path, std::vector<std::string>& names) override;
  int Unlink(const std::string& path) override;
  int CurrentDirectory(std::string& path) override;
  int ChangeDirectory(const std::string& path) override;

  // The current directory that relative paths start from.
  const std::string& current_directory() const { return current_directory_; }

  // Writes a file (its directories made as needed) or makes a directory.
  void WriteFile(const std::string& path, const std::string& contents);
  void MakeDirectory(const std::string& path);
  void Remove(const std::string& path);
  bool Exists(const std::string& path) const;
  // The file's contents; "" when there is none.
  std::string Contents(const std::string& path) const;

  // The next `times` calls of `call` on `path` (any path when empty) fail
  // with `error`; a negative count fails every one from now on.
  void Fail(Call call, const std::string& path, int error, int times = 1);
  // No more failures from now on.
  void ClearFailures() { failures_.clear(); }
  // Writes to `path` take at most `bytes` at a time from now on.
  void LimitWrites(const std::string& path, size_t bytes);

  // Every call made, as "<call> <path>" with the path made absolute, and
  // " -> <errno name>" for one that failed.
  const std::vector<std::string>& calls() const { return calls_; }
  // Descriptors opened and not yet closed.
  size_t open_descriptors() const { return open_.size(); }
  // How many calls of `call` were made on `path`.
  int CountCalls(Call call, const std::string& path) const;

 private:
  struct OpenFile {
    std::string path;
    size_t offset = 0;
    bool appending = false;
  };
  struct Failure {
    Call call;
    std::string path;
    int error;
    int times;
  };

  std::string Absolute(const std::string& path) const;
  // The errno a call should fail with, or 0; logs the call either way.
  int Check(Call call, const std::string& path);

  std::string current_directory_ = "/door";
  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::map<int, OpenFile> open_;
  int next_fd_ = 3;
  std::vector<Failure> failures_;
  std::map<std::string, size_t> write_limits_;
  std::vector<std::string> calls_;
  std::vector<std::pair<Call, std::string>> call_log_;
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_FAKE_FILE_SYSTEM_H_
