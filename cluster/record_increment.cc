// The cluster test's shared-field writer: adds one to a 32-bit field of a
// USERS.DAT record, again and again, each time as a door changes a record
// (open with the record's lock, read, set, write the changed field, close).
// Run on two machines at once on the same field, the field must end up
// raised by the sum of both counts; every increment another machine's write
// hid from the read is one lost.
//
// Between two increments it pauses a millisecond, as a door does other work
// between two changes: a loop that took the lock again at once would keep a
// writer on the other machine, which tries every 10 ms, from ever finding it
// free, until its wait ran out.
//
// With --no-lock each increment opens, reads and writes without taking the
// lock: the control that shows the count would catch a lost update.
//
//   record_increment <main-dir> <record> <count> [--no-lock]
//
// Prints "<count> increments, <n> without the lock" and exits 0, or names
// the failure and exits 1. An increment whose lock wait ran out (the
// library then goes on without the lock) is counted, and its notice goes to
// standard error, so that a loss it causes is not taken for a stale read.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "boarddata/board_file_error.h"
#include "boarddata/lock_wait.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"

namespace {

int notices = 0;

void CountNotice(std::string_view notice) {
  ++notices;
  std::fprintf(stderr, "record_increment: %.*s\n", static_cast<int>(notice.size()), notice.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--no-lock")) {
    std::fprintf(stderr, "usage: record_increment <main-dir> <record> <count> [--no-lock]\n");
    return 2;
  }
  boarddata::WorkDir = argv[1];
  const auto record = static_cast<uint16_t>(std::atoi(argv[2]));
  const int count = std::atoi(argv[3]);
  const bool locked = argc == 4;
  boarddata::SetNoticeSink(CountNotice);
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
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  } catch (const boarddata::BoardFileError& error) {
    std::fprintf(stderr, "record_increment: after %d increments: %s\n", done, error.what());
    return 1;
  }
  std::printf("%d increments, %d without the lock\n", done, notices);
  return 0;
}
