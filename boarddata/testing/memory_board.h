// Test support: a board in memory. MWORK and NWORK below "/board" of an
// in-memory file system (its own, or one a test shares with the kit),
// installed as the library's file system with WorkDir pointing at it and
// every unit reset; the raw bytes of its files at hand as with TestBoard,
// without the library and without any call on record.
#ifndef BOARDDATA_TESTING_MEMORY_BOARD_H_
#define BOARDDATA_TESTING_MEMORY_BOARD_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileseam/testing/memory_file_system.h"

namespace boarddata::testing {

// Puts `files` in as the library's file system for its lifetime.
class UseFilesForLibrary {
 public:
  explicit UseFilesForLibrary(fileseam::FileSystem& files);
  ~UseFilesForLibrary();
  UseFilesForLibrary(const UseFilesForLibrary&) = delete;
  UseFilesForLibrary& operator=(const UseFilesForLibrary&) = delete;
};

class MemoryBoard {
 public:
  MemoryBoard();
  ~MemoryBoard();
  MemoryBoard(const MemoryBoard&) = delete;
  MemoryBoard& operator=(const MemoryBoard&) = delete;

  fileseam::testing::MemoryFileSystem& files() { return files_; }
  const std::string& dir() const { return dir_; }
  std::string Path(std::string_view relative) const { return dir_ + "/" + std::string(relative); }

  void Write(std::string_view relative, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const { return files_.Exists(Path(relative)); }
  int64_t Size(std::string_view relative) const;
  // Another writer's bytes at `offset`, put in as the board or another node
  // would while the library has the file open.
  void WriteAt(std::string_view relative, int64_t offset, const std::vector<uint8_t>& bytes);

 private:
  fileseam::testing::MemoryFileSystem files_;
  UseFilesForLibrary use_{files_};
  std::string dir_ = "/board";
};

}  // namespace boarddata::testing

#endif  // BOARDDATA_TESTING_MEMORY_BOARD_H_
