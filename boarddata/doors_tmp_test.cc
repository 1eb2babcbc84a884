// The node hand-off unit: existence-tested opens that never create the file,
// the fixed 42-byte record and what a missing file means for the doors.
#include "boarddata/doors_tmp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "boarddata/board_file_error.h"
#include "boarddata/testing/test_board.h"

namespace boarddata {
namespace {

using testing::Pattern;
using testing::TestBoard;

// Checks the hand-off functions against real files laid down in a TestBoard, comparing both the
// getters' values and the bytes left on disk. The cases cover a missing file, files shorter and
// longer than the 42-byte record, names in another letter case, and an entry that cannot be
// opened. Each test lays down its own file before the calls, since the functions work on one
// shared buffer.
TEST(DoorsTmp, MissingFileIsNoErrorAndIsNeverCreated) {
  TestBoard board;
  EXPECT_EQ(DoorsTmpOpenRead(), 0);
  EXPECT_EQ(DoorsTmpGetUserRecord(), 0);
  DoorsTmpSetFileArea(3);
  DoorsTmpWriteClose();  // nothing is open: it does nothing
  DoorsTmpClose();
  EXPECT_EQ(DoorsTmpOpen(), 0);
  EXPECT_EQ(DoorsTmpReadOnce(), 0);
  EXPECT_EQ(DoorsTmpWriteOnce(), 0);
  EXPECT_FALSE(board.Exists("NWORK/DOORS.TMP"));
  // The value set above survives the failed opens, because setters change only the buffer.
  EXPECT_EQ(DoorsTmpGetFileArea(), 3);

  // This remove succeeds only on an empty directory, so it also confirms that nothing was left
  // there.
  std::filesystem::remove(board.Path("NWORK"));
  EXPECT_EQ(DoorsTmpOpenRead(), 0);  // no NWORK directory either
  EXPECT_FALSE(board.Exists("NWORK"));
}

TEST(DoorsTmp, ShortFileReadsZeroFilledAndGrowsToTheRecord) {
  TestBoard board;
  const std::vector<uint8_t> bytes = Pattern(20);
  board.Write("NWORK/DOORS.TMP", bytes);
  ASSERT_EQ(DoorsTmpOpenRead(), 1);
  EXPECT_EQ(DoorsTmpGetLong1(), 0);  // bytes 20 to 23
  EXPECT_EQ(DoorsTmpBytesRead(), 20);
  DoorsTmpWriteClose();
  std::vector<uint8_t> want = bytes;
  // The write puts down the full record, so bytes 20 to 41 appear as zeros.
  want.resize(42, 0);
  EXPECT_EQ(board.Read("NWORK/DOORS.TMP"), want);
}

TEST(DoorsTmp, LongerFileKeepsItsBytesBeyondTheRecord) {
  TestBoard board;
  const std::vector<uint8_t> bytes = Pattern(100);
  board.Write("NWORK/DOORS.TMP", bytes);
  ASSERT_EQ(DoorsTmpOpenRead(), 1);
  EXPECT_EQ(DoorsTmpBytesRead(), 42);  // of the record; the rest is never read
  DoorsTmpSetFileArea(7);
  DoorsTmpSetConference(2);
  DoorsTmpWriteClose();
  std::vector<uint8_t> want = bytes;
  // The two 16-bit fields are stored low byte first at offsets 2 and 4; all other bytes must stay
  // as they were.
  want[2] = 7, want[3] = 0, want[4] = 2, want[5] = 0;
  EXPECT_EQ(board.Read("NWORK/DOORS.TMP"), want);
}

TEST(DoorsTmp, UserRecordIsReturnedAsStored) {
  TestBoard board;
  std::vector<uint8_t> record(42, 0);
  // 0x011170 is 70000, too large for 16 bits, so a narrowed field would show up here.
  record[16] = 0x70, record[17] = 0x11, record[18] = 0x01;  // 70000
  board.Write("NWORK/DOORS.TMP", record);
  EXPECT_EQ(DoorsTmpReadOnce(), 1);
  EXPECT_EQ(DoorsTmpGetUserRecord(), 70000);
  DoorsTmpSetFlag3(1);
  // The lowest bit of 2 is clear, so this fails if the setter copies that bit instead of testing
  // for nonzero.
  DoorsTmpSetFlag3(2);
  EXPECT_EQ(DoorsTmpGetFlag3(), 1);
  DoorsTmpSetFlag3(-1);
  EXPECT_EQ(DoorsTmpGetFlag3(), 1);
  DoorsTmpSetFlag3(0);
  EXPECT_EQ(DoorsTmpGetFlag3(), 0);
}

TEST(DoorsTmp, FoundWithoutRegardToCase) {
  TestBoard board;
  // The upper-case directory must go first, since an exact name is preferred over a match in
  // another case.
  std::filesystem::remove(board.Path("NWORK"));
  std::filesystem::create_directory(board.Path("nwork"));
  std::vector<uint8_t> record(42, 0);
  record[16] = 2;
  board.Write("nwork/doors.tmp", record);
  EXPECT_EQ(DoorsTmpReadOnce(), 1);
  EXPECT_EQ(DoorsTmpGetUserRecord(), 2);
  DoorsTmpSetUserRecord(3);
  EXPECT_EQ(DoorsTmpWriteOnce(), 1);
  EXPECT_EQ(board.Read("nwork/doors.tmp")[16], 3);
}

TEST(DoorsTmp, EntryThatCannotBeOpenedStopsTheProgram) {
  TestBoard board;
  // A directory can be opened read-only, yet it must count as a failure and not as a missing file.
  std::filesystem::create_directory(board.Path("NWORK/DOORS.TMP"));
  EXPECT_THROW(DoorsTmpOpenRead(), BoardFileError);
  EXPECT_THROW(DoorsTmpRead(), BoardFileError);  // nothing open
  EXPECT_THROW(DoorsTmpWrite(), BoardFileError);
}

}  // namespace
}  // namespace boarddata
