// Test support: a throw-away board directory per test (MWORK and NWORK below a
// fresh mkdtemp directory, WorkDir pointing at it, every unit reset), with
// helpers to lay down and inspect raw file bytes.
#ifndef BOARDDATA_TESTING_TEST_BOARD_H_
#define BOARDDATA_TESTING_TEST_BOARD_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "boarddata/testing/reset_for_testing.h"
#include "boarddata/work_dir.h"

namespace boarddata::testing {

// Deterministic bytes with no runs of spaces or NULs, so any byte a setter
// touches by mistake shows.
inline std::vector<uint8_t> Pattern(size_t size, uint32_t seed = 1) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

class TestBoard {
 public:
  TestBoard() {
    std::string templ = (std::filesystem::temp_directory_path() / "boarddata-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    std::filesystem::create_directory(dir_ + "/MWORK");
    std::filesystem::create_directory(dir_ + "/NWORK");
    WorkDir = dir_;
    ResetAllUnitsForTesting();
  }
  ~TestBoard() {
    ResetAllUnitsForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TestBoard(const TestBoard&) = delete;
  TestBoard& operator=(const TestBoard&) = delete;

  const std::string& dir() const { return dir_; }
  std::string Path(std::string_view relative) const { return dir_ + "/" + std::string(relative); }

  void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + Path(relative));
  }

  std::vector<uint8_t> Read(std::string_view relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Path(relative));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  bool Exists(std::string_view relative) const { return std::filesystem::exists(Path(relative)); }

  int64_t Size(std::string_view relative) const {
    return static_cast<int64_t>(std::filesystem::file_size(Path(relative)));
  }

  // A file of `length` bytes without writing them (a sparse file), for boards
  // too large to write out.
  void Sparse(std::string_view relative, int64_t length) const {
    int fd = open(Path(relative).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, length) != 0) throw std::runtime_error("cannot size " + Path(relative));
    close(fd);
  }

  // The bytes at `offset` of a file, read without the library.
  std::vector<uint8_t> ReadAt(std::string_view relative, int64_t offset, size_t size) const {
    std::vector<uint8_t> bytes(size);
    int fd = open(Path(relative).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + Path(relative));
    ssize_t n = pread(fd, bytes.data(), size, offset);
    close(fd);
    if (n != static_cast<ssize_t>(size)) throw std::runtime_error("short read " + Path(relative));
    return bytes;
  }

  void WriteAt(std::string_view relative, int64_t offset, const std::vector<uint8_t>& bytes) const {
    int fd = open(Path(relative).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + Path(relative));
    ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    close(fd);
    if (n != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("short write " + Path(relative));
  }

 private:
  std::string dir_;
};

}  // namespace boarddata::testing

#endif  // BOARDDATA_TESTING_TEST_BOARD_H_
