// What the fuzz targets that read real files share: one scratch directory a
// run, removed when the run ends, and a file laid down at a given length.
#ifndef FUZZ_SCRATCH_FILES_H_
#define FUZZ_SCRATCH_FILES_H_

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "fuzz/fuzz_check.h"

namespace fuzz {

// <prefix>-XXXXXX in /dev/shm (in /tmp where it cannot be made), with
// `subdirectories` below it, made at the first call. In memory, because the
// targets rewrite their files for every input, and a disk file system such
// as ext4 writes out a file truncated and written again as it is closed:
// that was a third of install_check_fuzz's time. The path is kept in a
// plain array, which outlives every destructor that runs at exit, so the
// directory can be removed then.
inline const std::string& ScratchDirectory(const char* prefix, std::initializer_list<const char*> subdirectories) {
  static char path[256];
  static const std::string made = [&] {
    std::snprintf(path, sizeof path, "/dev/shm/%s-XXXXXX", prefix);
    if (mkdtemp(path) == nullptr) {
      std::snprintf(path, sizeof path, "/tmp/%s-XXXXXX", prefix);
      if (mkdtemp(path) == nullptr) std::abort();
    }
    for (const char* subdirectory : subdirectories) {
      std::filesystem::create_directories(std::string(path) + "/" + subdirectory);
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return std::string(path);
  }();
  return made;
}

// A file of `length` bytes starting with `bytes`, the rest sparse zeros.
inline void LayDown(const std::string& path, const std::string& bytes, int64_t length) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  FUZZ_CHECK(fd >= 0);
  const size_t kept = std::min(bytes.size(), static_cast<size_t>(std::max<int64_t>(length, 0)));
  FUZZ_CHECK(write(fd, bytes.data(), kept) == static_cast<ssize_t>(kept));
  FUZZ_CHECK(ftruncate(fd, length) == 0);
  close(fd);
}

}  // namespace fuzz

#endif  // FUZZ_SCRATCH_FILES_H_
