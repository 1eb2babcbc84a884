// The readable view of the units: field texts and setting fields by name.
#include "boarddata/inspect.h"

#include <gtest/gtest.h>

#include <map>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/users_spm.h"

namespace boarddata {
namespace {

using testing::TestBoard;

// Keyed by name, so two fields of one name would collapse into one entry here. A name that is
// missing reads as an empty text through operator[], which makes the comparison fail without
// stopping the test.
std::map<std::string, std::string> Texts(BoardFileId file) {
  std::map<std::string, std::string> texts;
  for (const FieldText& t : FieldTexts(file)) texts[t.name] = t.value;
  return texts;
}

// No record is read first: the setters fill the units' buffers in memory, and the texts are taken
// from there.
TEST(Inspect, FieldTextsShowEveryFieldOfTheBuffer) {
  TestBoard board;
  FAreaSetName("Uploads");
  FAreaSetTextList(10, "tenth");
  FAreaSetSecurityLevel2(-4);
  FAreaSetPrivate(1);
  FAreaSetFlag3(1);
  std::map<std::string, std::string> farea = Texts(BoardFileId::kFArea);
  EXPECT_EQ(farea["Name"], "Uploads");
  EXPECT_EQ(farea["TextList(10)"], "tenth");
  EXPECT_EQ(farea["SecurityLevel2"], "-4");
  // The two flags set above share one byte, 1 + 8 = 0x09, and each also has a text of its own
  // below.
  EXPECT_EQ(farea["Flags"], "0x09");
  EXPECT_EQ(farea["Private"], "1");
  EXPECT_EQ(farea["Flag3"], "1");
  EXPECT_EQ(farea["Spare"], "00 00 00 00 00 00 00 00 00");
  // Counted on the list itself, not on the map, so a field listed twice would show. The sum is 28.
  EXPECT_EQ(FieldTexts(BoardFileId::kFArea).size(), 1u + 5 + 10 + 3 + 1 + 5 + 1 + 1 + 1);

  MConfSetNetwork(1, 1);
  MConfSetNetwork(16, 1);
  // Networks 1 and 16 are the two ends of the membership map, which guards against a numbering
  // that is off by one.
  EXPECT_EQ(Texts(BoardFileId::kMConf)["Networks"], "1, 16");

  DoorsTmpSetFileArea(5);
  DoorsTmpSetFlag10(1);
  std::map<std::string, std::string> doors = Texts(BoardFileId::kDoorsTmp);
  EXPECT_EQ(doors["CurrentFileArea"], "5");
  EXPECT_EQ(doors["Flags8-10"], "0x04");
  EXPECT_EQ(doors["Flag10"], "1");
}

TEST(Inspect, SetFieldFromTextFollowsTheSetterRules) {
  TestBoard board;
  struct Case {
    BoardFileId file;
    std::string field, value;
    SetResult want;
  };
  // The cases run in order on the same buffers, so a refused value comes after a good one for the
  // same field: 40000 does not fit a signed 16-bit level, and the 255 set before it must survive.
  // TextList ends at 10, so entry 11 is an unknown name, not a bad value.
  const Case cases[] = {
      {BoardFileId::kUsers, "Name", "SYSOP", SetResult::kSet},
      {BoardFileId::kUsers, "SecurityLevel", "255", SetResult::kSet},
      {BoardFileId::kUsers, "SecurityLevel", "40000", SetResult::kBadValue},
      {BoardFileId::kUsers, "Int4", "256", SetResult::kBadValue},
      {BoardFileId::kUsers, "Int4", "12x", SetResult::kBadValue},
      {BoardFileId::kUsers, "Flag9", "1", SetResult::kSet},
      {BoardFileId::kUsers, "Flag9", "2", SetResult::kBadValue},
      {BoardFileId::kUsers, "Networks", "2, 5", SetResult::kSet},
      {BoardFileId::kUsers, "Networks", "17", SetResult::kBadValue},
      {BoardFileId::kUsers, "Filler", "x", SetResult::kNoSuchField},
      {BoardFileId::kUsers, "Nope", "1", SetResult::kNoSuchField},
      {BoardFileId::kFArea, "TextList(2)", "second", SetResult::kSet},
      {BoardFileId::kFArea, "TextList(11)", "x", SetResult::kNoSuchField},
      {BoardFileId::kUsersSpm, "Access", "1", SetResult::kSet},
      {BoardFileId::kDoorsTmp, "UserRecord", "70000", SetResult::kSet},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining cases run after a mismatch, and the field and value printed tell
    // which one failed.
    EXPECT_EQ(SetFieldFromText(c.file, c.field, c.value), c.want) << c.field << " = " << c.value;
  }
  EXPECT_EQ(UsersGetName(), "SYSOP");
  EXPECT_EQ(UsersGetSecurityLevel(), 255);
  // Both texts for Int4 were refused. A parse that stopped at the first non-digit of "12x" would
  // have left 12 here.
  EXPECT_EQ(UsersGetInt4(), 0);
  EXPECT_EQ(UsersGetFlag9(), 1);
  EXPECT_EQ(UsersGetNetwork(2) + UsersGetNetwork(5), 2);
  EXPECT_EQ(FAreaGetTextList(2), "second");
  EXPECT_EQ(UsersSpmGetAccess(), 1);
  EXPECT_EQ(DoorsTmpGetUserRecord(), 70000);
}

TEST(Inspect, BoardFilesByNameAndWhereTheyAre) {
  TestBoard board;
  EXPECT_EQ(BoardFileNamed("users.spf"), BoardFileId::kUsersSpf);
  EXPECT_EQ(BoardFileNamed("DOORS.TMP"), BoardFileId::kDoorsTmp);
  EXPECT_EQ(BoardFileNamed("USERS"), std::nullopt);
  EXPECT_EQ(BoardFileName(BoardFileId::kMConf), "MCONF.DAT");
  EXPECT_FALSE(BoardFileExists(BoardFileId::kFArea));
  // Written in lower case and with no content: an empty file still counts as there, and the path
  // below must carry the name as it stands on disk.
  board.Write("MWORK/farea.dat", {});
  EXPECT_TRUE(BoardFileExists(BoardFileId::kFArea));
  EXPECT_EQ(BoardFilePath(BoardFileId::kFArea), board.dir() + "/MWORK/farea.dat");
}

}  // namespace
}  // namespace boarddata
