/*
 * Drives the menu through whole door runs and checks what each key prints and which bytes it
 * changes in the two board files. The fixture starts user 2 with file area 4 and conference 2 as
 * the current pair and 1 and 1 as the saved pair, so the two can be told apart. Each menu screen
 * prints its own file name, and counting that name shows how often the menu was drawn. In the key
 * scripts, the character after a 5 answers the wait for a key and is not a menu choice.
 */
#include "wrenfield/main_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorkit/testing/log_text.h"
#include "wrenfield/testing/wrenfield_fixture.h"

namespace wrenfield {
namespace {

using doorcommon::testing::kHandoffFileAreaOffset;
using doorcommon::testing::kUsersSavedConferenceOffset;
using doorcommon::testing::kUsersSavedFileAreaOffset;
using testing::ChangedOffsets;
using testing::Span;

class MainMenuTest : public testing::WrenfieldFixture {
 protected:
  // The only four bytes keys 1 and 4 may change: two 16-bit fields in the user's record. Records
  // count from 1, so user 2's fields lie one record length into the file.
  std::set<size_t> SavedPairOfUser(uint16_t user) const {
    std::set<size_t> offsets = Span(UserField(user, kUsersSavedConferenceOffset), 2);
    offsets.merge(Span(UserField(user, kUsersSavedFileAreaOffset), 2));
    return offsets;
  }
};

TEST_F(MainMenuTest, KeyOneSavesTheCurrentPairUnchecked) {
  // The file area comes before the conference in this call, so 31000 is the area and -7 the
  // conference.
  board_->WriteHandoff(2, 31000, -7);  // no such areas: copied all the same
  const std::string users = Users();
  const std::string handoff = Handoff();
  EXPECT_EQ(RunDoor("16"), 0);
  EXPECT_EQ(board_->UserSavedArea(2), 31000);
  EXPECT_EQ(board_->UserSavedConference(2), -7);
  EXPECT_THAT(ChangedOffsets(users, Users()), ::testing::IsSubsetOf(SavedPairOfUser(2)));
  EXPECT_EQ(Handoff(), handoff);
  EXPECT_EQ(Count("[main.ans]"), 2);  // shown again after the action, with no message
}

TEST_F(MainMenuTest, KeyFourResetsTheSavedPairAndLeavesTheHandoffAlone) {
  // Starts from area 3 and conference 2, so that neither value is already the 1 that the reset
  // writes.
  board_->SetSavedPair(2, 3, 2);
  const std::string users = Users();
  const std::string handoff = Handoff();
  fake_.console.ClearOutput();
  // Key 4 resets, 5 shows the values, the blank answers its wait for a key, and 6 leaves.
  EXPECT_EQ(RunDoor("45 6"), 0);
  EXPECT_EQ(board_->UserSavedArea(2), 1);
  EXPECT_EQ(board_->UserSavedConference(2), 1);
  EXPECT_THAT(ChangedOffsets(users, Users()), ::testing::IsSubsetOf(SavedPairOfUser(2)));
  EXPECT_EQ(Handoff(), handoff);
  // The menu follows the two lines directly in the expected text, which shows that the reset waits
  // for no key.
  EXPECT_NE(output().find(std::string("\x1b[2J\x1b[H") + testing::kYellow +
                          "Setting your saved message conference to: 1\r\n"
                          "Setting your save file area to          : 1\r\n\x1b[2J\x1b[H\x1b[0m[main.ans]"),
            std::string::npos)
      << output();
  // Key 5 afterwards shows saved 1 and 1 and the unchanged current pair.
  EXPECT_NE(output().find("Your current file area is:  4\r\nYour saved file area is  :  1\r\n"
                          "Your current message conference is:  2\r\nYour saved conference area is     :  1\r\n"),
            std::string::npos);
}

TEST_F(MainMenuTest, KeyFiveShowsTheFourValues) {
  board_->WriteHandoff(2, -3, 12);
  EXPECT_EQ(RunDoor("5x6"), 0);
  // The minus of -3 stands where 12 has its blank, so the numbers line up. The four line ends in
  // black are the three in the spacing text and the one that ends the printed line.
  const std::string expected = std::string("\x1b[2J\x1b[H") + testing::kLightGreen +
                               "Your current file area is: -3\r\n"
                               "Your saved file area is  :  1\r\n"
                               "Your current message conference is:  12\r\n"
                               "Your saved conference area is     :  1\r\n" +
                               testing::kBlack + "\r\n\r\n\r\n\r\n" +
                               "\x1b[0;37;40mPress any key to continue: \r                           \r" +
                               "\x1b[2J\x1b[H\x1b[0m[main.ans]";
  EXPECT_NE(output().find(expected), std::string::npos) << output();
}

// Key 5 shows what is stored, also numbers that name no area or conference
// (never saved, or removed by the sysop since): Wrenfield does not judge them.
TEST_F(MainMenuTest, KeyFiveShowsSavedNumbersThatNameNoRecordAsStored) {
  struct Case {
    int16_t saved_area, saved_conference;
    const char* area_text;
    const char* conference_text;
  };
  // The last case holds both ends of the signed 16-bit range, which must be shown without
  // wrapping.
  const Case cases[] = {
      {0, 0, " 0", " 0"},     // a caller who never saved
      {99, -5, " 99", "-5"},  // beyond the last area; below 1
      {7, 5, " 7", " 5"},     // one past the last of each
      {-32768, 32767, "-32768", " 32767"},
  };
  for (const Case& c : cases) {
    board_->SetSavedPair(2, c.saved_area, c.saved_conference);
    const std::string users = Users();
    // Cleared for each case, so the search sees only this run's text.
    fake_.console.ClearOutput();
    EXPECT_EQ(RunDoor("5 6"), 0);
    EXPECT_NE(output().find(std::string("Your current file area is:  4\r\nYour saved file area is  : ") + c.area_text +
                            "\r\nYour current message conference is:  2\r\nYour saved conference area is     : " +
                            c.conference_text + "\r\n"),
              std::string::npos)
        << c.area_text << " " << c.conference_text << "\n"
        << output();
    EXPECT_EQ(Users(), users);  // looking changes nothing
  }
}

TEST_F(MainMenuTest, OtherKeysDoNothing) {
  const std::string users = Users();
  const std::string handoff = Handoff();
  // The two escape sequences must each arrive as one key. Split into characters, the 1 and 2
  // inside the second would act as menu keys and the menu would be drawn again.
  EXPECT_EQ(RunDoor("0789aZ \x1b[A\x1b[19;2~-6"), 0);
  EXPECT_EQ(Count("[main.ans]"), 1);  // never redrawn
  EXPECT_EQ(Users(), users);
  EXPECT_EQ(Handoff(), handoff);
}

TEST_F(MainMenuTest, KeySixLeavesWithZeroAndNothingLogged) {
  EXPECT_EQ(RunDoor("6"), 0);
  EXPECT_FALSE(FileExists("wrnfd.err"));
}

TEST_F(MainMenuTest, CallerHangingUpAtTheMenuIsCarrierLost) {
  // No key is typed and the input ends at once, so the session is cut off while the menu waits in
  // GetKey; it ends with 7, not with the 0 of key 6.
  EXPECT_EQ(RunDoor(""), 7);
  // Date and time are masked, since they vary with the clock. The name logged in local mode is the
  // sysop's from door.cfg, not that of the user in DOORS.TMP.
  EXPECT_EQ(doorkit::testing::MaskStamps(ReadFile("wrnfd.err")),
            "Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: the input has closed.\r\n"
            "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n");
}

TEST_F(MainMenuTest, EachActionReadsTheFilesAfresh) {
  // The board changes DOORS.TMP and the user record while the caller sits at
  // the menu: key 1 saves the new current pair and keeps the board's change.
  fake_.console.Type("5 ");
  // Runs once the keys before it are used up, thus after the door has identified the caller and
  // shown the old values.
  fake_.console.Then([this] {
    board_->WriteHandoff(2, 3, 1);
    boarddata::WorkDir = board_->main_dir();
    boarddata::UsersOpenRead(2);
    boarddata::UsersSetSecurityLevel(77);
    boarddata::UsersWriteClose(2);
  });
  // Typed behind the change, so key 1 works on the new files; the empty RunDoor call below adds no
  // keys and only ends the input.
  fake_.console.Type("16");
  EXPECT_EQ(RunDoor(""), 0);
  EXPECT_EQ(board_->UserSavedArea(2), 3);
  EXPECT_EQ(board_->UserSavedConference(2), 1);
  // This is the level set to 77 above. Had key 1 written back a record read at start-up, the old
  // 20 would stand here again.
  EXPECT_EQ(doorcommon::testing::Int16At(Users(), UserField(2, 408)), 77);
}

}  // namespace
}  // namespace wrenfield
