// Test support: which record lock another process would run into on a byte
// range of a file, asked without the library (F_OFD_GETLK).
#ifndef BOARDDATA_TESTING_LOCK_PROBE_H_
#define BOARDDATA_TESTING_LOCK_PROBE_H_

#include <fcntl.h>
#include <unistd.h>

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

}  // namespace boarddata::testing

#endif  // BOARDDATA_TESTING_LOCK_PROBE_H_
