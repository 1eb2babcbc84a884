// What the library refuses of its callers: a WriteClose of a record other
// than the one OpenRead locked is a programming error (a debug build stops
// there; a release build fails with a BoardFileError and writes nothing),
// and a USERS.DAT kept as found is never created or extended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boarddata/board_file_error.h"
#include "boarddata/farea.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"

namespace boarddata {
namespace {

using testing::Pattern;
using testing::TestBoard;

void WriteCloseOfAnotherRecord() {
  UsersOpenRead(2);
  UsersSetSavedFileArea(3);
  UsersWriteClose(3);
}

TEST(RecordGuardDeathTest, WriteCloseOfARecordOpenReadDidNotLockStops) {
  TestBoard board;
  board.Write("MWORK/USERS.DAT", Pattern(4 * 1024));
#ifndef NDEBUG
  EXPECT_DEATH(WriteCloseOfAnotherRecord(), "UsersWriteClose: record 3 is not record 2, which UsersOpenRead locked");
#else
  try {
    WriteCloseOfAnotherRecord();
    ADD_FAILURE() << "no error";
  } catch (const BoardFileError& e) {
    EXPECT_EQ(std::string(e.what()), "UsersWriteClose: cannot write " + board.Path("MWORK/USERS.DAT") +
                                         ": record 3 is not record 2, which UsersOpenRead locked, "
                                         "a programming error");
  }
  UsersClose();
#endif
  EXPECT_EQ(board.Read("MWORK/USERS.DAT"), Pattern(4 * 1024));
}

TEST(RecordGuard, TheRightRecordAndUnlockedWritesStayAllowed) {
  TestBoard board;
  board.Write("MWORK/FAREA.DAT", Pattern(3 * 4096));
  FAreaOpenRead(2);
  FAreaSetExtra(5);
  FAreaWriteClose(2);
  FAreaOpen();  // no lock: a record may be copied to another
  FAreaRead(1);
  FAreaWriteClose(3);
  FAreaOpenRead(1);
  FAreaClose();  // the close ends what OpenRead began
  FAreaOpen();
  FAreaRead(1);
  FAreaWriteClose(2);
  const std::vector<uint8_t> after = board.Read("MWORK/FAREA.DAT");
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + 2 * 4096, after.end()),
            std::vector<uint8_t>(after.begin(), after.begin() + 4096));
}

TEST(UsersKeptAsFound, RecordInFileFollowsTheFileLength) {
  TestBoard board;
  struct Case {
    int64_t length;
    uint16_t record;
    bool want;
  };
  const Case cases[] = {{-1, 1, false},   {0, 1, false},   {2048, 1, true},  {2048, 2, true},
                        {2048, 3, false}, {1500, 1, true}, {1500, 2, false}, {2048, 0, false}};
  for (const Case& c : cases) {
    std::filesystem::remove(board.Path("MWORK/USERS.DAT"));
    if (c.length >= 0) board.Sparse("MWORK/USERS.DAT", c.length);
    EXPECT_EQ(UsersRecordInFile(c.record), c.want) << c.length << " " << c.record;
  }
  EXPECT_FALSE(board.Exists("MWORK/users.dat"));  // asking created nothing
}

TEST(UsersKeptAsFound, NoOpenCreatesIt) {
  TestBoard board;
  UsersKeepFileAsFound(true);
  EXPECT_THROW(UsersOpenReadShared(1), BoardFileError);
  EXPECT_THROW(UsersOpenRead(1), BoardFileError);
  board.Sparse("MWORK/FAREA.DAT", 4096);
  UsersSpfReadOnce(1, 1);  // the matrix counts no users, and does not make the file
  EXPECT_FALSE(board.Exists("MWORK/USERS.DAT"));
  UsersKeepFileAsFound(false);
  UsersOpenRead(1);
  UsersClose();
  EXPECT_TRUE(board.Exists("MWORK/USERS.DAT"));
}

TEST(UsersKeptAsFound, NoWriteExtendsIt) {
  TestBoard board;
  const std::vector<uint8_t> before = Pattern(2 * 1024);
  board.Write("MWORK/USERS.DAT", before);
  UsersKeepFileAsFound(true);
  UsersOpenRead(3);  // past the end: reads empty
  UsersSetName("Made up");
  try {
    UsersWriteClose(3);
    ADD_FAILURE() << "no error";
  } catch (const BoardFileError& e) {
    EXPECT_EQ(std::string(e.what()), "UsersWriteClose: cannot write " + board.Path("MWORK/USERS.DAT") +
                                         ": bytes 2048 to 3071 lie outside the file (2048 bytes "
                                         "long), which is not extended");
  }
  UsersClose();
  // Truncated under an open record: nothing is written.
  UsersOpenRead(2);
  board.Write("MWORK/USERS.DAT", std::vector<uint8_t>(before.begin(), before.begin() + 1024));
  UsersSetSavedFileArea(4);
  EXPECT_THROW(UsersWriteClose(2), BoardFileError);
  UsersClose();
  EXPECT_EQ(board.Size("MWORK/USERS.DAT"), 1024);
  // A record inside the file is written as ever.
  UsersOpenRead(1);
  UsersSetSavedFileArea(4);
  UsersWriteClose(1);
  UsersReadOnce(1);
  EXPECT_EQ(UsersGetSavedFileArea(), 4);
}

}  // namespace
}  // namespace boarddata
