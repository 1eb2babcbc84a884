// The two private-access matrices: shape from the file lengths, validation,
// entry addressing (64-bit on a large board), entries outside their row, and
// the row operations.
#include <gtest/gtest.h>

#include "boarddata/board_file_error.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"

namespace boarddata {
namespace {

using testing::TestBoard;

// A board whose USERS.DAT and FAREA.DAT / MCONF.DAT have the given lengths
// (sparse, their content does not matter here).
void Shape(const TestBoard& board, int64_t users_length, int64_t areas_length, int64_t conferences_length) {
  board.Sparse("MWORK/USERS.DAT", users_length);
  board.Sparse("MWORK/FAREA.DAT", areas_length);
  board.Sparse("MWORK/MCONF.DAT", conferences_length);
}

TEST(UsersSpf, EntryOffsetFollowsTheRoundedRowWidth) {
  struct Case {
    int64_t spf_length, users, areas;
    uint16_t u;
    int16_t a;
    int64_t offset;
  };
  const Case cases[] = {
      {15, 5, 3, 2, 3, 5},   // W = 3
      {14, 5, 3, 2, 1, 3},   // W = 2.8 -> 3
      {12, 8, 2, 3, 2, 5},   // W = 1.5 -> 2
      {10, 4, 2, 4, 1, 6},   // W = 2.5 -> 2
      {30, 5, 3, 5, 3, 26},  // a wider row than the areas need: W = 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spf_length) + " bytes, user " + std::to_string(c.u));
    TestBoard board;
    Shape(board, c.users * 1024, c.areas * 4096, 0);
    std::vector<uint8_t> matrix(static_cast<size_t>(c.spf_length), 0xFE);  // every entry: no access, other bits set
    matrix[static_cast<size_t>(c.offset)] = 0x01;
    board.Write("MWORK/USERS.SPF", matrix);
    for (uint16_t u = 1; u <= c.users; ++u) {
      for (int16_t a = 1; a <= c.areas; ++a) {
        UsersSpfReadOnce(u, a);
        EXPECT_EQ(UsersSpfGetAccess(), u == c.u && a == c.a ? 1 : 0) << u << "," << a;
      }
    }
    UsersSpfReadOnce(1, 1);
    UsersSpfSetAccess(1);
    UsersSpfWriteOnce(1, 1);
    matrix[0] = 0xFF;  // 0xFE with the access bit set
    EXPECT_EQ(board.Read("MWORK/USERS.SPF"), matrix);
  }
}

// A look-up with the lengths the caller took reads the same entry as
// ReadOnce, which takes them itself, for every pair of each shape, with the
// rounded counts and row widths; and a pair outside the shape those lengths
// give reads nothing (the buffer keeps what it held).
TEST(UsersSpf, ALookUpWithTheLengthsGivenReadsWhatReadOnceReads) {
  struct Case {
    int64_t spf_length, users_length, areas_length;
  };
  const Case cases[] = {
      {15, 5 * 1024, 3 * 4096},       {14, 5 * 1024, 3 * 4096}, {12, 8 * 1024, 2 * 4096 + 2048},  // 2.5 areas: 2
      {10, 3 * 1024 + 512, 2 * 4096},                                                             // 3.5 users: 4
      {30, 5 * 1024 + 100, 3 * 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spf_length) + " bytes");
    TestBoard board;
    Shape(board, c.users_length, c.areas_length, 0);
    std::vector<uint8_t> matrix(static_cast<size_t>(c.spf_length));
    for (size_t i = 0; i < matrix.size(); ++i) matrix[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x01 : 0xFE);
    board.Write("MWORK/USERS.SPF", matrix);
    for (uint16_t u = 0; u <= 9; ++u) {
      for (int16_t a = 0; a <= 4; ++a) {
        UsersSpfSetAccess(1);  // what a pair outside leaves
        UsersSpfReadOnce(u, a);
        const int read_once = UsersSpfGetAccess();
        UsersSpfSetAccess(1);
        UsersSpfLookUp(u, a, c.users_length, c.areas_length);
        EXPECT_EQ(UsersSpfGetAccess(), read_once) << u << "," << a;
      }
    }
  }
}

TEST(UsersSpf, CountsRoundHalvesToEven) {
  struct Case {
    int64_t users_length;
    uint16_t last_valid_user;
  };
  const Case cases[] = {{2 * 1024 + 512, 2}, {3 * 1024 + 512, 4}, {1024 + 400, 1}, {1024 + 700, 2}};
  for (const Case& c : cases) {
    TestBoard board;
    Shape(board, c.users_length, 4096, 0);
    board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(8, 0x01));
    UsersSpfReadOnce(c.last_valid_user, 1);
    EXPECT_EQ(UsersSpfGetAccess(), 1) << c.users_length;
    UsersSpfSetAccess(0);
    UsersSpfReadOnce(static_cast<uint16_t>(c.last_valid_user + 1), 1);
    EXPECT_EQ(UsersSpfGetAccess(), 0) << c.users_length;
  }
}

// An invalid pair does nothing at all: nothing is opened, and the buffer keeps
// the entry read before (so access is still what the previous entry said).
TEST(UsersSpf, InvalidPairsOpenNothingAndKeepTheBuffer) {
  TestBoard board;
  Shape(board, 5 * 1024, 3 * 4096, 0);
  board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(15, 0x01));
  UsersSpfReadOnce(1, 1);
  ASSERT_EQ(UsersSpfGetAccess(), 1);
  board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(15, 0x00));
  const std::pair<uint16_t, int16_t> invalid[] = {{2, 0}, {2, 4}, {6, 1}, {0, 1}, {2, -1}};
  for (auto [u, a] : invalid) {
    UsersSpfOpenRead(u, a);
    EXPECT_EQ(UsersSpfGetAccess(), 1) << u << "," << a;
    EXPECT_THROW(UsersSpfRead(1, 1), BoardFileError) << "opened for " << u << "," << a;
    UsersSpfOpenWrite(u, a);
    UsersSpfWriteOnce(u, a);
  }
  EXPECT_EQ(board.Read("MWORK/USERS.SPF"), std::vector<uint8_t>(15, 0x00));
}

TEST(UsersSpf, MissingFilesAreCreatedEmpty) {
  TestBoard board;
  UsersSpfOpenRead(1, 1);  // no FAREA.DAT: no areas, so the pair is invalid
  EXPECT_TRUE(board.Exists("MWORK/FAREA.DAT"));
  EXPECT_FALSE(board.Exists("MWORK/USERS.DAT")) << "validation stops at the area";
  board.Sparse("MWORK/FAREA.DAT", 4096);
  UsersSpfOpenRead(1, 1);  // no USERS.DAT: no users
  EXPECT_TRUE(board.Exists("MWORK/USERS.DAT"));
  EXPECT_FALSE(board.Exists("MWORK/USERS.SPF"));

  Shape(board, 2 * 1024, 2 * 4096, 0);
  UsersSpfSetAccess(1);
  UsersSpfOpenRead(2, 2);
  EXPECT_EQ(board.Size("MWORK/USERS.SPF"), 0);
  EXPECT_EQ(UsersSpfGetAccess(), 0);  // an empty matrix grants nothing
  UsersSpfClose();
}

// A matrix narrower than the area count: the entry of an area past the row's
// end would fall into the next user's row. It reads as no access and is never
// written.
TEST(UsersSpf, EntriesOutsideTheirRowAreNoAccessAndNeverWritten) {
  TestBoard board;
  Shape(board, 3 * 1024, 4 * 4096, 0);  // 4 areas, but rows of 3 bytes
  const std::vector<uint8_t> matrix = {0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
  board.Write("MWORK/USERS.SPF", matrix);
  UsersSpfReadOnce(2, 1);
  ASSERT_EQ(UsersSpfGetAccess(), 1);
  UsersSpfOpenRead(1, 4);  // offset 3 would be user 2's first entry
  EXPECT_EQ(UsersSpfGetAccess(), 0);
  UsersSpfSetAccess(1);
  UsersSpfWrite(1, 4);
  UsersSpfClose();
  UsersSpfWriteOnce(3, 4);  // offset 9 is past the last row
  EXPECT_EQ(board.Read("MWORK/USERS.SPF"), matrix);
}

// The caller learns whether a write was made: 1 for an entry inside its row,
// 0 when it was refused (outside the row, or a pair outside the matrix).
TEST(UsersSpf, WritesSayWhetherTheyWereRefused) {
  TestBoard board;
  Shape(board, 3 * 1024, 4 * 4096, 0);  // 4 areas, but rows of 3 bytes
  board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(9, 0));
  UsersSpfSetAccess(1);
  struct Case {
    uint16_t user;
    int16_t area;
    int16_t want;
  };
  const Case cases[] = {{1, 3, 1}, {2, 1, 1}, {1, 4, 0}, {3, 4, 0}, {4, 1, 0}, {1, 5, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    UsersSpfOpen();
    EXPECT_EQ(UsersSpfWrite(c.user, c.area), c.want) << c.user << "," << c.area;
    EXPECT_EQ(UsersSpfOpenWrite(c.user, c.area), c.want) << c.user << "," << c.area;
    UsersSpfClose();
    EXPECT_EQ(UsersSpfWriteOnce(c.user, c.area), c.want) << c.user << "," << c.area;
    EXPECT_EQ(UsersSpmWriteOnce(c.user, c.area), 0);  // no conferences at all
  }
  EXPECT_EQ(board.Read("MWORK/USERS.SPF"),
            (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(UsersSpf, EntriesPerUserAndItsZeroCases) {
  struct Case {
    int64_t users_length, areas_length, spf_length;
    int16_t want;
  };
  const Case cases[] = {
      {5 * 1024, 3 * 4096, 15, 3}, {5 * 1024, 3 * 4096, 14, 3},
      {8 * 1024, 2 * 4096, 12, 2}, {5 * 1024, 0, 15, 0},  // no areas
      {0, 3 * 4096, 15, 0},                               // no users: the width would divide by zero
      {400, 3 * 4096, 15, 0},                             // less than half a user record rounds to no users
  };
  for (const Case& c : cases) {
    TestBoard board;
    Shape(board, c.users_length, c.areas_length, 0);
    board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(static_cast<size_t>(c.spf_length), 0));
    UsersSpfOpen();
    EXPECT_EQ(UsersSpfEntriesPerUser(), c.want) << c.users_length << " " << c.spf_length;
    UsersSpfClose();
  }
}

TEST(UsersSpf, ClearUserWritesTheZeroRowWhereTheUserBelongs) {
  struct Case {
    std::string what;
    int users, areas;
    int64_t spf_length;  // of 0xFF bytes before
    uint16_t u;
    int64_t zeros_from, zeros;  // the bytes that become 0
    int64_t length_after;
  };
  const Case cases[] = {
      {"a row in the middle", 5, 3, 15, 2, 3, 3, 15},
      {"rows narrower than the areas: only the row's own entries", 5, 4, 15, 2, 3, 3, 15},
      {"a user just added", 6, 3, 15, 6, 15, 3, 18},
      {"the first and only user, no row yet", 1, 3, 0, 1, 0, 3, 3},
      {"the first user of several, no rows yet", 4, 3, 0, 1, 0, 3, 3},
      {"no such user", 5, 3, 15, 6, 0, 0, 15},
      {"user 0", 5, 3, 15, 0, 0, 0, 15},
      {"no areas", 5, 0, 15, 2, 0, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    Shape(board, c.users * 1024LL, c.areas * 4096LL, 0);
    board.Write("MWORK/USERS.SPF", std::vector<uint8_t>(static_cast<size_t>(c.spf_length), 0xFF));
    UsersSpfReadOnce(1, 1);
    UsersSpfOpen();
    UsersSpfClearUser(c.u);
    UsersSpfClose();
    std::vector<uint8_t> want(static_cast<size_t>(c.length_after), 0xFF);
    std::fill_n(want.begin() + c.zeros_from, c.zeros, uint8_t{0});
    EXPECT_EQ(board.Read("MWORK/USERS.SPF"), want);
    EXPECT_EQ(UsersSpfGetAccess(), c.zeros > 0 ? 0 : (c.spf_length > 0 && c.areas > 0 ? 1 : 0));
  }
}

TEST(UsersSpm, EntriesAreThirteenBytesOfTheRow) {
  TestBoard board;
  Shape(board, 5 * 1024, 0, 2 * 1024);
  std::vector<uint8_t> matrix(130, 0);  // W = 26
  matrix[77] = 0x01;                    // flag byte of user 3, conference 2
  matrix[65] = 0x2A;                    // Long1 of that entry
  board.Write("MWORK/USERS.SPM", matrix);
  UsersSpmReadOnce(3, 2);
  EXPECT_EQ(UsersSpmGetAccess(), 1);
  EXPECT_EQ(UsersSpmGetLong1(), 42);
  UsersSpmReadOnce(3, 1);
  EXPECT_EQ(UsersSpmGetAccess(), 0);

  UsersSpmOpen();
  EXPECT_EQ(UsersSpmEntriesPerUser(), 2);
  UsersSpmClose();
}

TEST(UsersSpm, FlagByteAndRangeLimitedInt2) {
  TestBoard board;
  Shape(board, 1024, 0, 1024);
  std::vector<uint8_t> entry(13, 0);
  entry[12] = 0x02;
  board.Write("MWORK/USERS.SPM", entry);
  UsersSpmReadOnce(1, 1);
  EXPECT_EQ(UsersSpmGetAccess(), 0);
  EXPECT_EQ(UsersSpmGetFlag1(), 1);
  UsersSpmSetInt2(2);
  EXPECT_EQ(UsersSpmGetInt2(), 0);
  UsersSpmSetInt2(1);
  EXPECT_EQ(UsersSpmGetInt2(), 1);
}

TEST(UsersSpm, InvalidConferenceKeepsTheWholeEntryBuffer) {
  TestBoard board;
  Shape(board, 1024, 0, 2 * 1024);
  std::vector<uint8_t> matrix(26, 0);
  for (size_t i = 0; i < 13; ++i) matrix[i] = static_cast<uint8_t>(i + 1);
  board.Write("MWORK/USERS.SPM", matrix);
  UsersSpmReadOnce(1, 1);
  UsersSpmOpenRead(1, 3);
  UsersSpmWriteOnce(1, 2);  // the entry of conference 1, now written as conference 2
  std::copy_n(matrix.begin(), 13, matrix.begin() + 13);
  EXPECT_EQ(board.Read("MWORK/USERS.SPM"), matrix);
}

TEST(UsersSpm, ClearUserWritesThirteenZeroBytesPerConference) {
  TestBoard board;
  Shape(board, 3 * 1024, 0, 2 * 1024);
  board.Write("MWORK/USERS.SPM", std::vector<uint8_t>(52, 0xFF));  // two rows of 26
  UsersSpmOpen();
  UsersSpmClearUser(3);
  UsersSpmClose();
  std::vector<uint8_t> want(78, 0xFF);
  std::fill(want.begin() + 52, want.end(), uint8_t{0});
  EXPECT_EQ(board.Read("MWORK/USERS.SPM"), want);
}

// Offsets are 64-bit: on a board with 65535 users the last rows lie far past
// 4 GiB once there are a few thousand conferences, where a 32-bit product
// would wrap into another user's row. The files are sparse.
TEST(LargeBoard, LastUsersEntryIsAddressedExactly) {
  struct Case {
    int64_t conferences;
  };
  for (Case c : {Case{400}, Case{6000}, Case{32767}}) {
    SCOPED_TRACE(std::to_string(c.conferences) + " conferences");
    TestBoard board;
    const int64_t users = 65535;
    const int64_t row = c.conferences * 13;
    Shape(board, users * 1024, 0, c.conferences * 1024);
    board.Sparse("MWORK/USERS.SPM", users * row);

    UsersSpmSetLong1(0x01020304);
    UsersSpmSetAccess(1);
    UsersSpmOpenWrite(65535, static_cast<int16_t>(c.conferences));
    UsersSpmClose();
    const int64_t offset = (users - 1) * row + (c.conferences - 1) * 13;
    std::vector<uint8_t> want(13, 0);
    want[0] = 0x04, want[1] = 0x03, want[2] = 0x02, want[3] = 0x01, want[12] = 0x01;
    EXPECT_EQ(board.ReadAt("MWORK/USERS.SPM", offset, 13), want);
    EXPECT_EQ(board.Size("MWORK/USERS.SPM"), users * row);
    EXPECT_EQ(board.ReadAt("MWORK/USERS.SPM", offset - row, 13), std::vector<uint8_t>(13, 0));

    UsersSpmSetAccess(0);
    UsersSpmReadOnce(65534, static_cast<int16_t>(c.conferences));
    EXPECT_EQ(UsersSpmGetAccess(), 0);
    UsersSpmReadOnce(65535, static_cast<int16_t>(c.conferences));
    EXPECT_EQ(UsersSpmGetAccess(), 1);
    EXPECT_EQ(UsersSpmGetLong1(), 0x01020304);
  }
}

TEST(LargeBoard, FileAreaMatrixOfTheMostAreas) {
  TestBoard board;
  const int64_t users = 65535, areas = 32767;
  Shape(board, users * 1024, areas * 4096, 0);
  board.Sparse("MWORK/USERS.SPF", users * areas);
  UsersSpfSetAccess(1);
  UsersSpfWriteOnce(65535, 32767);
  EXPECT_EQ(board.ReadAt("MWORK/USERS.SPF", users * areas - 1, 1), std::vector<uint8_t>{1});
  UsersSpfSetAccess(0);
  UsersSpfReadOnce(65535, 32767);
  EXPECT_EQ(UsersSpfGetAccess(), 1);
}

}  // namespace
}  // namespace boarddata
