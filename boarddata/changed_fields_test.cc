// Record writes change on disk only the fields the program changed since it
// read the record. Alone, the file ends as a whole-record write leaves it;
// with another writer between the read and the write (another node that
// found no lock, the board, which takes none), neither side's change to
// other fields is lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boarddata/doors_tmp.h"
#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/unit_views.h"
#include "boarddata/users.h"
#include "boarddata/users_spm.h"

namespace boarddata {
namespace {

using testing::MemoryBoard;
using testing::Pattern;
using testing::TestBoard;

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

std::vector<uint8_t> TextField(std::string_view text, size_t width) {
  std::vector<uint8_t> bytes(width, ' ');
  std::copy(text.begin(), text.end(), bytes.begin());
  bytes[text.size()] = 0;
  return bytes;
}

TEST(ChangedFields, AloneTheFileEndsAsAWholeRecordWriteLeavesIt) {
  TestBoard board;
  const std::vector<uint8_t> before = Pattern(3 * 1024);
  board.Write("MWORK/USERS.DAT", before);
  UsersOpenRead(2);
  UsersSetName("Ada Reed");
  UsersSetSavedFileArea(4);
  UsersSetLong3(-5);
  UsersSetFlag6(1 - UsersGetFlag6());
  UsersSetNetwork(9, 1 - UsersGetNetwork(9));
  const ConstBytes buffer = UsersView().buffer;
  const std::vector<uint8_t> whole(buffer.begin(), buffer.end());
  UsersWriteClose(2);
  std::vector<uint8_t> want = before;
  std::copy(whole.begin(), whole.end(), want.begin() + 1024);
  EXPECT_EQ(board.Read("MWORK/USERS.DAT"), want);
}

TEST(ChangedFields, OnlyTheChangedFieldsAreTransferred) {
  MemoryBoard board;
  board.Write("MWORK/USERS.DAT", Pattern(3 * 1024));
  fileseam::testing::MemoryFileSystem& fake = board.files();
  UsersOpenRead(2);
  UsersSetSavedConference(UsersGetSavedConference());  // the same value changes nothing
  UsersSetSavedFileArea(7);
  UsersSetInt4(3);  // next to it: one transfer for both
  UsersSetName("X");
  UsersWriteClose(2);
  const auto writes = fake.RecordsOf(fileseam::Call::kWriteAt);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].offset, 1024);  // the name, whole
  EXPECT_EQ(writes[0].size, 61);
  EXPECT_EQ(writes[1].offset, 1024 + 416);
  EXPECT_EQ(writes[1].size, 4);
}

// Between our read and our write another writer changes another field.
struct Interleaving {
  const char* what;
  std::string file;
  std::vector<uint8_t> content;
  std::function<void()> read;
  int64_t their_offset;
  std::vector<uint8_t> their_bytes;
  std::function<void()> change_and_write;
  std::function<void()> expect_after;  // reads the file back and checks both changes
};

TEST(ChangedFields, AnotherWritersChangeToOtherFieldsSurvives) {
  const std::vector<Interleaving> cases = {
      {"user name against saved area", "MWORK/USERS.DAT", Pattern(3 * 1024), [] { UsersOpenRead(2); }, 1024,
       TextField("Theirs", 61),
       [] {
         UsersSetSavedFileArea(3);
         UsersWriteClose(2);
       },
       [] {
         UsersReadOnce(2);
         EXPECT_EQ(UsersGetName(), "Theirs");
         EXPECT_EQ(UsersGetSavedFileArea(), 3);
       }},
      {"user level against name",
       "MWORK/USERS.DAT",
       Pattern(3 * 1024),
       [] { UsersOpenRead(3); },
       2048 + 408,
       {50, 0},
       [] {
         UsersSetName("Ours");
         UsersWriteClose(3);
       },
       [] {
         UsersReadOnce(3);
         EXPECT_EQ(UsersGetName(), "Ours");
         EXPECT_EQ(UsersGetSecurityLevel(), 50);
       }},
      {"one flag bit against another of the same byte",
       "MWORK/USERS.DAT",
       std::vector<uint8_t>(2 * 1024, 0),
       [] { UsersOpenRead(2); },
       1024 + 458,
       {0x08},
       [] {
         UsersSetFlag0(1);
         UsersWriteClose(2);
       },
       [] {
         UsersReadOnce(2);
         EXPECT_EQ(UsersGetFlag3(), 1);
         EXPECT_EQ(UsersGetFlag0(), 1);
       }},
      {"one network against another",
       "MWORK/USERS.DAT",
       std::vector<uint8_t>(2 * 1024, 0),
       [] { UsersOpenRead(2); },
       1024 + 456,
       {0x00, 0x80},
       [] {
         UsersSetNetwork(1, 1);
         UsersWriteClose(2);
       },
       [] {
         UsersReadOnce(2);
         EXPECT_EQ(UsersGetNetwork(16), 1);
         EXPECT_EQ(UsersGetNetwork(1), 1);
       }},
      {"hand-off user record against current area",
       "NWORK/DOORS.TMP",
       Pattern(42),
       [] { DoorsTmpOpenRead(); },
       16,
       {9, 0, 0, 0},
       [] {
         DoorsTmpSetFileArea(5);
         DoorsTmpWriteClose();
       },
       [] {
         DoorsTmpReadOnce();
         EXPECT_EQ(DoorsTmpGetUserRecord(), 9);
         EXPECT_EQ(DoorsTmpGetFileArea(), 5);
       }},
  };
  for (const Interleaving& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    board.Write(c.file, c.content);
    c.read();
    board.WriteAt(c.file, c.their_offset, c.their_bytes);
    c.change_and_write();
    c.expect_after();
  }
}

TEST(ChangedFields, AnAccessEntryKeepsTheBoardsFieldsBesideIt) {
  TestBoard board;
  board.Sparse("MWORK/USERS.DAT", 2 * 1024);
  board.Sparse("MWORK/MCONF.DAT", 3 * 1024);
  board.Write("MWORK/USERS.SPM", std::vector<uint8_t>(2 * 3 * 13, 0));
  UsersSpmOpenRead(2, 3);
  board.WriteAt("MWORK/USERS.SPM", 39 + 26, {7, 0, 0, 0});  // Long1 of user 2, conference 3
  UsersSpmSetAccess(1);
  EXPECT_EQ(UsersSpmWrite(2, 3), 1);
  UsersSpmClose();
  UsersSpmReadOnce(2, 3);
  EXPECT_EQ(UsersSpmGetLong1(), 7);
  EXPECT_EQ(UsersSpmGetAccess(), 1);
}

// A record read from elsewhere, or one the file does not wholly hold, is
// written whole, as before.
TEST(ChangedFields, ARecordNotReadThereIsWrittenWhole) {
  TestBoard board;
  const std::vector<uint8_t> before = Pattern(3 * 1024);
  board.Write("MWORK/USERS.DAT", before);
  UsersOpen();
  UsersRead(1);
  UsersWrite(3);  // a copy of record 1 into record 3
  UsersWrite(5);  // and past the end, which extends the file
  UsersClose();
  const std::vector<uint8_t> after = board.Read("MWORK/USERS.DAT");
  ASSERT_EQ(after.size(), 5u * 1024);
  EXPECT_EQ(Slice(after, 2048, 1024), Slice(before, 0, 1024));
  EXPECT_EQ(Slice(after, 4096, 1024), Slice(before, 0, 1024));
}

}  // namespace
}  // namespace boarddata
