// Test support: which record lock another process would run into on a byte
// range of a file, asked without the library (F_OFD_GETLK); and a lock held
// as another node's stuck process would hold it (F_OFD_SETLK).
#ifndef BOARDDATA_TESTING_LOCK_PROBE_H_
#define BOARDDATA_TESTING_LOCK_PROBE_H_

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace boarddata::testing {

// F_WRLCK or F_RDLCK of the conflicting lock a writer would meet, F_UNLCK when
// the range is free, -1 when the file cannot be asked.
inline int LockOn(const std::string& path, off_t offset, off_t length) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct flock probe;
  std::memset(&probe, 0, sizeof probe);
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = length;
  const int rc = fcntl(fd, F_OFD_GETLK, &probe);
  close(fd);
  return rc == 0 ? probe.l_type : -1;
}

// Takes a lock of `type` (F_RDLCK or F_WRLCK) on `length` bytes at `offset`
// (0: to the end of the file) through a descriptor of its own, so that every
// other open of the file meets it, this process's included. Returns that
// descriptor (closing it lets go), or -1 with errno when it cannot.
inline int HoldLock(const std::string& path, short type, off_t offset, off_t length) {
  const int fd = open(path.c_str(), (type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return -1;
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = length;
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace boarddata::testing

#endif  // BOARDDATA_TESTING_LOCK_PROBE_H_
