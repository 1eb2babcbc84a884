// For the doors' tests: which board files a run opened, and which its
// --help text names, so a test can hold the two to each other.
#ifndef DOORCOMMON_TESTING_BOARD_FILES_OPENED_H_
#define DOORCOMMON_TESTING_BOARD_FILES_OPENED_H_

#include <set>
#include <string>
#include <string_view>

#include "fileseam/testing/memory_file_system.h"

namespace doorcommon::testing {

// The names (FAREA.DAT, DOORS.TMP, ...) of the files below an MWORK or
// NWORK directory that were opened on `files`, successfully or not.
std::set<std::string> BoardFilesOpened(const fileseam::testing::MemoryFileSystem& files);

// The board files that the "Board files:" part of a door's --help text names.
std::set<std::string> BoardFilesInHelp(std::string_view help);

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_BOARD_FILES_OPENED_H_
