// The board in memory.
#include "boarddata/testing/memory_board.h"

#include <algorithm>

#include "boarddata/file_io.h"
#include "boarddata/testing/reset_for_testing.h"
#include "boarddata/work_dir.h"

namespace boarddata::testing {

// Puts an in-memory file system under the library and lays out an empty board in it. The raw byte
// helpers go to that file system directly, so a test can prepare or inspect files without the
// units.
UseFilesForLibrary::UseFilesForLibrary(fileseam::FileSystem& files) { file_io::UseFileSystem(&files); }
UseFilesForLibrary::~UseFilesForLibrary() { file_io::UseFileSystem(nullptr); }

MemoryBoard::MemoryBoard() {
  files_.MakeDirectory(dir_ + "/MWORK");
  files_.MakeDirectory(dir_ + "/NWORK");
  WorkDir = dir_;
  ResetAllUnitsForTesting();
}

// Runs while use_ and files_ are still alive, so the units close against the memory files; then
// use_ is destroyed before files_.
MemoryBoard::~MemoryBoard() { ResetAllUnitsForTesting(); }

void MemoryBoard::Write(std::string_view relative, const std::vector<uint8_t>& bytes) {
  files_.WriteFile(Path(relative), std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> MemoryBoard::Read(std::string_view relative) const {
  const std::string contents = files_.Contents(Path(relative));
  return {contents.begin(), contents.end()};
}

int64_t MemoryBoard::Size(std::string_view relative) const {
  return static_cast<int64_t>(files_.Contents(Path(relative)).size());
}

void MemoryBoard::WriteAt(std::string_view relative, int64_t offset, const std::vector<uint8_t>& bytes) {
  std::string contents = files_.Contents(Path(relative));
  const size_t at = static_cast<size_t>(offset);
  // Grows the file but never shortens it: 2 bytes at offset 6 of a 4-byte file make 8 bytes, with
  // zeros at 4 and 5.
  if (contents.size() < at + bytes.size()) contents.resize(at + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), contents.begin() + static_cast<std::ptrdiff_t>(at));
  files_.WriteFile(Path(relative), contents);
}

}  // namespace boarddata::testing
