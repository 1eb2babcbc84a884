// A file system in memory for the tests of every layer: files and
// directories below a current directory of its own ("/door"), a record of
// every call made, failures a test asks for, and open-file-description
// record locks between its own descriptors, so that the kit's files and the
// board library's records behave in-process as on a disk, faults included.
//
// Faults: an errno for the next calls of one kind (on one path or any), for
// every open that asks for write access (a read-only file system, a file
// without write permission), writes cut to a few bytes per call, and a file
// cut short right before a chosen call, as another process would. Files
// have no owners or permissions and there are no links.
//
// Every file is on a local disk (ext4's statfs number) unless a test says
// that a directory is on another file system (a network or FUSE one), so
// that what the library does there can be shown in-process; dropping a
// file's cached pages and syncing its data change nothing here but are
// logged like every call.
#ifndef FILESEAM_TESTING_MEMORY_FILE_SYSTEM_H_
#define FILESEAM_TESTING_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fileseam/file_system.h"

namespace fileseam::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  // One call as it was made.
  struct Record {
    Call call;
    std::string path;  // made absolute; for a descriptor the path it was opened by
    int64_t offset = 0;
    int64_t size = 0;    // bytes asked for
    unsigned flags = 0;  // open flags; the mode for mkdir
    LockKind lock = LockKind::kShared;
    int error = 0;  // errno the call ended with, 0 when it succeeded
  };

  MemoryFileSystem();

  // Writes a file (its directories made as needed), makes a directory and
  // those above it, removes a file or directory (nothing below is kept).
  void WriteFile(const std::string& path, const std::string& contents);
  void MakeDirectory(const std::string& path);
  // An entry that is no file or directory (a FIFO, a device): it opens as
  // an empty file, but stat and fstat tell its type, as the system's do
  // for a FIFO opened without waiting or for /dev/null.
  void MakeSpecial(const std::string& path, EntryType type);
  void Remove(const std::string& path);
  bool Exists(const std::string& path) const;
  // The time stat gives as the file's last change (seconds since 1970 UTC);
  // a file a test has not dated answers 0, "not known".
  void SetModified(const std::string& path, int64_t seconds);
  // The file's contents; "" when there is none.
  std::string Contents(const std::string& path) const;

  // The current directory that relative paths start from, and a path made
  // absolute from it.
  const std::string& current_directory() const { return current_directory_; }
  std::string Absolute(const std::string& path) const;

  // The next `times` calls of `call` on `path` (any path when empty) fail
  // with `error`, after `skip` such calls went through; a negative count
  // fails every one from then on.
  void Fail(Call call, const std::string& path, int error, int times = 1, int skip = 0);
  // Every open asking for write access fails with `error` (0: none).
  void FailWritableOpens(int error) { writable_open_error_ = error; }
  // No more failures from now on.
  void ClearFailures();
  // Writes (sequential or positioned) to `path` (any when empty) move at
  // most `bytes` a call from now on.
  void LimitWrites(const std::string& path, size_t bytes);
  // Sequential reads of `path` (any when empty) give at most `bytes` a call
  // from now on, as a network file system or a /proc file may before the
  // end.
  void LimitReads(const std::string& path, size_t bytes);
  // Another process's truncate at a chosen moment: right before the next
  // call of `call` on `path`, after `skip` such calls went through, the file
  // is cut to `length` bytes (a shorter file is left alone), once.
  void CutBefore(Call call, const std::string& path, size_t length, int skip = 0);
  // Something outside the program that happens while a chosen call is
  // under way (a caller hanging up while a close hangs on a file server):
  // `action` runs once, inside the next call of `call` on `path`, after
  // `skip` such calls went through, before the call ends (and fails, if a
  // fault says so).
  void During(Call call, const std::string& path, std::function<void()> action, int skip = 0);

  // Files below `directory` (made absolute) answer fstatfs with `magic`;
  // the deepest such directory counts. Everything else is on ext4.
  void PutOnFileSystem(const std::string& directory, int64_t magic);

  // Every call made, as "<call> <path>" (the path absolute), with
  // " -> <errno name>" for one that failed.
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<Record>& records() const { return records_; }
  std::vector<Record> RecordsOf(Call call) const;
  // How many calls of `call` were made on `path`.
  int CountCalls(Call call, const std::string& path) const;
  // Forgets the calls made so far.
  void ClearCalls();
  // Descriptors opened and not yet closed.
  size_t open_descriptors() const { return open_.size(); }

 protected:
  int DoOpen(const std::string& path, unsigned flags, unsigned create_mode) override;
  int DoClose(int fd) override;
  int DoFStat(int fd, FileStatus& status) override;
  int DoStat(const std::string& path, FileStatus& status) override;
  int DoLStat(const std::string& path, FileStatus& status) override;
  int64_t DoReadAt(int fd, void* into, size_t size, int64_t offset) override;
  int64_t DoWriteAt(int fd, const void* from, size_t size, int64_t offset) override;
  int64_t DoRead(int fd, void* into, size_t size) override;
  int64_t DoWrite(int fd, const void* from, size_t size) override;
  int DoLockRange(int fd, int64_t offset, int64_t length, LockKind kind) override;
  int DoListDirectory(const std::string& path, std::vector<std::string>& names, std::vector<EntryKind>* kinds) override;
  int DoMakeDirectory(const std::string& path, unsigned mode) override;
  int DoUnlink(const std::string& path) override;
  int DoCurrentDirectory(std::string& path) override;
  int DoChangeDirectory(const std::string& path) override;
  int DoFileSystemOf(int fd, int64_t& magic) override;
  int DoDropCache(int fd) override;
  int DoSyncData(int fd) override;
  int DoTruncate(int fd, int64_t length) override;
  int DoReadLink(const std::string& path, std::string& target) override;

 private:
  // A file's contents, shared by the path and every descriptor open on it,
  // so that a file removed while open stays readable through it.
  struct Node {
    std::string contents;
    uint64_t inode = 0;
    EntryType type = EntryType::kRegular;
    int64_t modified_s = 0;  // 0: not known, until a test sets it
  };
  static FileStatus NodeStatus(const Node& node);
  struct OpenFile {
    std::string path;
    std::shared_ptr<Node> node;
    unsigned flags = 0;
    size_t position = 0;
  };
  struct Fault {
    Call call;
    std::string path;
    int error;
    int times;
    int skip;
  };
  struct Cut {
    Call call;
    std::string path;
    size_t length;
    int skip;
  };
  struct Happening {
    Call call;
    std::string path;
    std::function<void()> action;
    int skip;
  };
  struct Lock {
    const Node* node;
    int fd;
    int64_t start;
    int64_t end;  // one past the last byte; INT64_MAX for "to the end and beyond"
    LockKind kind;
  };

  // Logs the call; the errno it is to fail with by a fault, or 0.
  int Begin(Record record);
  // Notes how the last logged call ended and hands the result back.
  template <typename Result>
  Result End(Result result);
  OpenFile* Descriptor(int fd);
  FileStatus StatusOf(const std::string& path) const;
  size_t WriteLimit(const std::string& path, size_t size) const;

  std::string current_directory_ = "/door";
  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> directories_;
  std::map<int, OpenFile> open_;
  std::vector<Lock> locks_;
  int next_fd_ = 3;
  uint64_t next_inode_ = 1;
  std::vector<Fault> faults_;
  std::vector<Cut> cuts_;
  std::vector<Happening> happenings_;
  int writable_open_error_ = 0;
  std::map<std::string, size_t> write_limits_;
  std::map<std::string, size_t> read_limits_;
  std::map<std::string, int64_t> file_system_magics_;  // by directory
  std::vector<std::string> calls_;
  std::vector<Record> records_;
};

}  // namespace fileseam::testing

#endif  // FILESEAM_TESTING_MEMORY_FILE_SYSTEM_H_
