// The caller's record cut short by another process while Wrenfield changes
// it: after the door's own check, before the lock, right before the length
// is taken again, or during the write itself. Each ends as error 15 with a
// detail line naming the file, the record and the lengths, and USERS.DAT is
// never lengthened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "wrenfield/testing/wrenfield_fixture.h"

namespace wrenfield {
namespace {

using doorcommon::testing::kUsersSavedConferenceOffset;
using fileseam::Call;

constexpr char kLine15[] = "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. 01-31-1996 23:59:59\r\n";

class CallersRecordTest : public testing::WrenfieldFixture {
 protected:
  std::string UsersPath() const { return dir() + "/main/MWORK/USERS.DAT"; }

  // How many calls of `call` a run with `keys` makes on USERS.DAT; the board
  // is then put back as it was.
  int CallsInARun(const std::string& keys, Call call) {
    const std::string users = Users();
    const std::string handoff = Handoff();
    files().ClearCalls();
    EXPECT_EQ(RunDoor(keys), 0) << output();
    const int count = files().CountCalls(call, UsersPath());
    files().WriteFile(UsersPath(), users);
    files().WriteFile(dir() + "/node1/NWORK/DOORS.TMP", handoff);
    return count;
  }
};

TEST_F(CallersRecordTest, ARecordCutShortUnderAChangeEndsAsError15AndIsNeverLengthened) {
  struct Case {
    const char* what;
    const char* keys;
    Call cut_before;
    int from_last;  // 0: the run's last such call, 1: the one before, ...; -1: the first
    size_t cut_to;
    std::string detail;  // before " (<path>)."
  };
  const Case cases[] = {
      {"a choice, cut after the door's check, before the lock", "25\r6", Call::kLockRange, 0, 1024,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) lies outside the file, 1024 bytes long"},
      // The length taken right before the write: the pwrite, the length
      // taken after it and no more follow in a run that stores the choice.
      {"a choice, cut right before the length is taken again", "25\r6", Call::kFStat, 1, 1024,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) lies outside the file, 1024 bytes long"},
      {"a choice, cut during the write", "25\r6", Call::kWriteAt, -1, 1500,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) was cut short while it was written: the file went from "
       "2048 to 1500 bytes"},
      // Cut below the bytes the pwrite puts down, which then stand past the
      // cut: the door takes them back, to the record's start.
      {"a choice, cut to the record's start during the write", "25\r6", Call::kWriteAt, -1, 1024,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) was cut short below the bytes being written: the file "
       "was 2048 bytes, and the door cut it back to 1024, the record's start"},
      {"saving the current pair, the file emptied before the lock", "16", Call::kLockRange, 0, 0,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) lies outside the file, 0 bytes long"},
      {"resetting the saved pair, cut during the write", "46", Call::kWriteAt, -1, 1500,
       "      * USERS.DAT record 2 (bytes 1024 to 2047) was cut short while it was written: the file went from "
       "2048 to 1500 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board_->SetSavedPair(2, 9, 9);
    const int calls = CallsInARun(c.keys, c.cut_before);
    ASSERT_GT(calls, c.from_last);
    const std::string users = Users();
    const std::string handoff = Handoff();
    files().CutBefore(c.cut_before, UsersPath(), c.cut_to, c.from_last < 0 ? 0 : calls - 1 - c.from_last);

    EXPECT_EQ(RunDoor(c.keys), 15) << output();
    EXPECT_EQ(ReadFile("wrnfd.err"), kLine15 + c.detail + " (" + UsersPath() + ").\r\n");
    // As the cut left it, but for a change that landed inside it before
    // the cut was found.
    EXPECT_EQ(Users().size(), c.cut_to) << "USERS.DAT was lengthened";
    EXPECT_THAT(testing::ChangedOffsets(users.substr(0, c.cut_to), Users()),
                ::testing::IsSubsetOf(testing::Span(UserField(2, kUsersSavedConferenceOffset), 4)));
    EXPECT_EQ(Handoff(), handoff);
    RemoveFile("wrnfd.err");
    files().ClearFailures();
    files().WriteFile(UsersPath(), users);
  }
}

}  // namespace
}  // namespace wrenfield
