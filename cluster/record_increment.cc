// The cluster test's shared-field writer: adds one to a 32-bit field of a
// USERS.DAT record, again and again, each time as a door changes a record
// (open with the record's lock, read, set, write the changed field, close).
// Run on two machines at once on the same field, the field must end up
// raised by the sum of both counts; every increment another machine's write
// hid from the read is one lost.
//
// With --no-lock each increment opens, reads and writes without taking the
// lock: the control that shows the count would catch a lost update.
//
//   record_increment <main-dir> <record> <count> [--no-lock]
//
// Prints "<count> increments" and exits 0, or names the failure and exits 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "boarddata/board_file_error.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--no-lock")) {
    std::fprintf(stderr, "usage: record_increment <main-dir> <record> <count> [--no-lock]\n");
    return 2;
  }
  boarddata::WorkDir = argv[1];
  const auto record = static_cast<uint16_t>(std::atoi(argv[2]));
  const int count = std::atoi(argv[3]);
  const bool locked = argc == 4;
  int done = 0;
  try {
    for (; done < count; ++done) {
      if (locked) {
        boarddata::UsersOpenRead(record);
        boarddata::UsersSetLong5(boarddata::UsersGetLong5() + 1);
        boarddata::UsersWriteClose(record);
      } else {
        boarddata::UsersOpen();
        boarddata::UsersRead(record);
        boarddata::UsersSetLong5(boarddata::UsersGetLong5() + 1);
        boarddata::UsersWrite(record);
        boarddata::UsersClose();
      }
    }
  } catch (const boarddata::BoardFileError& error) {
    std::fprintf(stderr, "record_increment: after %d increments: %s\n", done, error.what());
    return 1;
  }
  std::printf("%d increments\n", done);
  return 0;
}
