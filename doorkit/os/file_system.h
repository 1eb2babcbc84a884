// The door's files as the kit reaches them: the few file-system calls the
// kit makes, behind one interface so that tests can put in a file system
// in memory that records what it was asked and fails where a test says.
// Each call answers as the system call does, with -errno for a failure.
#ifndef DOORKIT_FILE_SYSTEM_H_
#define DOORKIT_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doorkit/file_names.h"

namespace doorkit {

class FileSystem {
 public:
  enum class OpenFor {
    kReading,
    kAppending,  // created when missing (mode 0644), writes at the end
  };

  virtual ~FileSystem() = default;

  // A descriptor for the path, or -errno.
  virtual int Open(const std::string& path, OpenFor purpose) = 0;
  // Bytes read (0 at the end of the file), or -errno.
  virtual int64_t Read(int fd, char* buffer, size_t size) = 0;
  // Bytes written (perhaps fewer than asked), or -errno.
  virtual int64_t Write(int fd, const char* bytes, size_t size) = 0;
  // 0, or -errno; the descriptor is gone either way.
  virtual int Close(int fd) = 0;
  // What the path names, following symbolic links: 0, or -errno.
  virtual int Stat(const std::string& path, EntryKind& kind) = 0;
  // The names in the directory ("." and ".." left out), in no set order: 0,
  // or -errno.
  virtual int ListDirectory(const std::string& path, std::vector<std::string>& names) = 0;
  // Removes the file: 0, or -errno.
  virtual int Unlink(const std::string& path) = 0;
  // The process's current directory, and changing it: 0, or -errno.
  virtual int CurrentDirectory(std::string& path) = 0;
  virtual int ChangeDirectory(const std::string& path) = 0;
};

}  // namespace doorkit

#endif  // DOORKIT_FILE_SYSTEM_H_
