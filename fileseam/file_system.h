// The file calls of the door kit and the board library, behind one
// interface: a real one (SystemFileSystem) and an in-memory one for tests
// (fileseam/testing/memory_file_system.h). Each call answers as the system
// call it stands for does, with -errno for a failure, and moves exactly what
// that call would: no retries, no loops; the layers above decide those.
//
// The public calls are not virtual: they hand over to the implementation's
// Do* and keep a failed call as last_failure(), so both layers have one way
// to say what failed. The paths of open descriptors are kept for that too.
// The programs are single-threaded; one file system is not for several
// threads at once.
#ifndef FILESEAM_FILE_SYSTEM_H_
#define FILESEAM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fileseam/call_failure.h"
#include "fileseam/entry_kind.h"

namespace fileseam {

// What sort of entry a status is of, so that a refusal can say what a name
// holds instead of a file ("... is a FIFO, not a file").
enum class EntryType { kRegular, kDirectory, kFifo, kCharacterDevice, kBlockDevice, kSocket, kSymbolicLink };

// "a file", "a directory", "a FIFO", "a character device", "a block device",
// "a socket", "a symbolic link".
std::string_view EntryTypeName(EntryType type);

// The kind an entry of that type is: a file, a directory, or other.
constexpr EntryKind EntryKindOf(EntryType type) {
  return type == EntryType::kRegular     ? EntryKind::kFile
         : type == EntryType::kDirectory ? EntryKind::kDirectory
                                         : EntryKind::kOther;
}

// What stat tells of an entry, as far as the layers use it.
struct FileStatus {
  EntryKind kind = EntryKind::kMissing;
  EntryType type = EntryType::kRegular;  // kind says kOther: which other
  int64_t size = 0;
  uint64_t links = 1;  // the names the file has (hard links)
  uint64_t device = 0;
  uint64_t inode = 0;
  unsigned mode = 0;   // the permission bits (07777)
  uint32_t owner = 0;  // user and group ids
  uint32_t group = 0;
  int64_t modified_s = 0;  // the contents' last change, seconds since 1970 UTC; 0 when not known
};

// Open flags, combined with |. Every descriptor is closed on exec.
enum OpenFlag : unsigned {
  kRead = 1u << 0,
  kWrite = 1u << 1,
  kReadWrite = kRead | kWrite,
  kCreate = 1u << 2,    // a missing file is made, with the mode less the umask
  kTruncate = 1u << 3,  // the file is emptied
  kAppend = 1u << 4,    // every sequential write goes to the end
  // The open itself never waits: a FIFO in place of a file opens at once
  // (or fails, for writing without a reader) instead of waiting for the
  // other end. Regular files read and write as without it.
  kNonBlocking = 1u << 5,
  kNoFollow = 1u << 6,  // a symbolic link as the last component fails the open with ELOOP
  // With kCreate: fails with EEXIST when anything is at the path, so that
  // the opener knows from the open itself that it made the file.
  kExclusive = 1u << 7,
};

// An open-file-description record lock: it belongs to the descriptor's open
// file and goes away when that is closed.
enum class LockKind { kShared, kExclusive };

// The calls by name, for failure records and the fake's log.
enum class Call {
  kOpen,
  kClose,
  kFStat,
  kStat,
  kLStat,
  kReadAt,
  kWriteAt,
  kRead,
  kWrite,
  kLockRange,
  kListDirectory,
  kMakeDirectory,
  kUnlink,
  kCurrentDirectory,
  kChangeDirectory,
  kFileSystemOf,
  kDropCache,
  kSyncData,
  kTruncate,
  kReadLink,
};

// "open", "close", "fstat", "stat", "lstat", "pread", "pwrite", "read",
// "write", "lock", "opendir", "mkdir", "unlink", "getcwd", "chdir",
// "fstatfs", "fadvise", "fdatasync", "ftruncate", "readlink".
std::string_view CallName(Call call);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // A descriptor, or -errno. `create_mode` is used with kCreate.
  int Open(const std::string& path, unsigned flags, unsigned create_mode = 0666);
  // 0, or -errno; the descriptor is gone either way.
  int Close(int fd);
  // The status of the open file, of the path following symbolic links, of
  // the path itself: 0, or -errno.
  int FStat(int fd, FileStatus& status);
  int Stat(const std::string& path, FileStatus& status);
  int LStat(const std::string& path, FileStatus& status);
  // One positioned transfer (pread, pwrite): bytes moved, perhaps fewer
  // than asked (0 at the end of the file for a read), or -errno. The file
  // position is not moved.
  int64_t ReadAt(int fd, void* into, size_t size, int64_t offset);
  int64_t WriteAt(int fd, const void* from, size_t size, int64_t offset);
  // One sequential transfer at the file position (at the end for kAppend):
  // bytes moved, or -errno.
  int64_t Read(int fd, void* into, size_t size);
  int64_t Write(int fd, const void* from, size_t size);
  // One attempt, never waiting, at a lock of `length` bytes at `offset`
  // (0: to the end of the file and beyond): 0; -EAGAIN or -EACCES when
  // another open file holds a conflicting lock; another -errno when the file
  // system cannot lock (ENOLCK, EOPNOTSUPP, ...).
  int LockRange(int fd, int64_t offset, int64_t length, LockKind kind);
  // The names in the directory ("." and ".." left out), in no set order,
  // appended to `names`: 0, or -errno. With `kinds`, each name's kind as the
  // listing itself tells it is appended there too, kMissing where it does
  // not tell (a symbolic link, or a file system that leaves it to stat), so
  // a caller that needs the kind of an entry stats only those.
  int ListDirectory(const std::string& path, std::vector<std::string>& names, std::vector<EntryKind>* kinds = nullptr);
  // Makes one directory (the mode less the umask): 0, or -errno.
  int MakeDirectory(const std::string& path, unsigned mode);
  // Removes the file: 0, or -errno.
  int Unlink(const std::string& path);
  // The process's current directory, and changing it: 0, or -errno.
  int CurrentDirectory(std::string& path);
  int ChangeDirectory(const std::string& path);
  // The type of the file system the open file (or directory) is on, from
  // fstatfs's f_type: 0, or -errno.
  int FileSystemOf(int fd, int64_t& magic);
  // Drops the clean cached pages of the whole open file
  // (posix_fadvise(POSIX_FADV_DONTNEED)), so that the next read fetches it
  // from where it is stored: 0, or -errno. The whole file, because the
  // kernel drops only whole pages (and whole large folios) inside a range,
  // and may hold a small file in one folio larger than any record.
  int DropCache(int fd);
  // Sends the file's written data to where it is stored and waits for the
  // answer (fdatasync): 0, or -errno.
  int SyncData(int fd);
  // Sets the open file's length (ftruncate): bytes past it are cut off, a
  // longer length reads as zeros. 0, or -errno. The record engine takes back
  // the bytes its own write put past another process's cut; a door's shared
  // file is cut to what its update wrote.
  int Truncate(int fd, int64_t length);
  // The target of the symbolic link (readlink); "/proc/self/exe" gives the
  // running program's own file: 0, or -errno.
  int ReadLink(const std::string& path, std::string& target);

  // The last call through this file system that failed.
  const CallFailure& last_failure() const { return last_failure_; }

 protected:
  virtual int DoOpen(const std::string& path, unsigned flags, unsigned create_mode) = 0;
  virtual int DoClose(int fd) = 0;
  virtual int DoFStat(int fd, FileStatus& status) = 0;
  virtual int DoStat(const std::string& path, FileStatus& status) = 0;
  virtual int DoLStat(const std::string& path, FileStatus& status) = 0;
  virtual int64_t DoReadAt(int fd, void* into, size_t size, int64_t offset) = 0;
  virtual int64_t DoWriteAt(int fd, const void* from, size_t size, int64_t offset) = 0;
  virtual int64_t DoRead(int fd, void* into, size_t size) = 0;
  virtual int64_t DoWrite(int fd, const void* from, size_t size) = 0;
  virtual int DoLockRange(int fd, int64_t offset, int64_t length, LockKind kind) = 0;
  virtual int DoListDirectory(const std::string& path, std::vector<std::string>& names,
                              std::vector<EntryKind>* kinds) = 0;
  virtual int DoMakeDirectory(const std::string& path, unsigned mode) = 0;
  virtual int DoUnlink(const std::string& path) = 0;
  virtual int DoCurrentDirectory(std::string& path) = 0;
  virtual int DoChangeDirectory(const std::string& path) = 0;
  virtual int DoFileSystemOf(int fd, int64_t& magic) = 0;
  virtual int DoDropCache(int fd) = 0;
  virtual int DoSyncData(int fd) = 0;
  virtual int DoTruncate(int fd, int64_t length) = 0;
  virtual int DoReadLink(const std::string& path, std::string& target) = 0;

 private:
  // Keeps a failed result as the last failure and hands it back.
  template <typename Result>
  Result Kept(Call call, const std::string& path, Result result);
  std::string PathOf(int fd) const;

  std::map<int, std::string> open_paths_;
  CallFailure last_failure_;
};

}  // namespace fileseam

#endif  // FILESEAM_FILE_SYSTEM_H_
