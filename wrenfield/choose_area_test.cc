/*
 * Runs the whole door on an in-memory board with scripted keys and judges the area dialogue by its
 * results: the printed text, the bytes that change in USERS.DAT and DOORS.TMP, and the time slept
 * on the fake clock. A key script opens the dialogue with 2 or 3, types a number ended by a
 * carriage return, and leaves the menu with 6. The caller is user 2 at level 20, unless a test
 * hands over another user. Snapshots of both files are taken before a run, since the run writes to
 * those same files. TypedAreaNumber is also tested directly, without a session.
 */
#include "wrenfield/choose_area.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "wrenfield/testing/wrenfield_fixture.h"

namespace wrenfield {
namespace {

using doorcommon::testing::kHandoffConferenceOffset;
using doorcommon::testing::kHandoffFileAreaOffset;
using doorcommon::testing::kUsersSavedConferenceOffset;
using doorcommon::testing::kUsersSavedFileAreaOffset;
using testing::ChangedOffsets;
using ::testing::IsSubsetOf;
using testing::Span;

const std::string kFileAreaPrompt = "File area to set to ('0' to abort)? ";

class ChooseAreaTest : public testing::WrenfieldFixture {
 protected:
  // Compares both files byte for byte, so the two snapshots must come from before the run being
  // judged.
  void ExpectNothingChanged(const std::string& users, const std::string& handoff) {
    EXPECT_EQ(Users(), users);
    EXPECT_EQ(Handoff(), handoff);
  }
};

TEST_F(ChooseAreaTest, PromptShowsTheCountInItsColours) {
  // The first 2 is the menu key, 0 and the carriage return abort the dialogue, and 6 leaves the
  // door.
  EXPECT_EQ(RunDoor("20\r6"), 0);
  const std::string expected = std::string("\x1b[2J\x1b[H\x1b[2J\x1b[H") + testing::kYellow +
                               "There are  6 file areas.\r\n" + testing::kBlack + "\r\n\r\n\r\n" +
                               testing::kLightGreen + kFileAreaPrompt + testing::kBrightWhite + "0\r\n";
  EXPECT_NE(output().find(expected), std::string::npos) << output();
}

TEST_F(ChooseAreaTest, AcceptedFileAreaIsSavedAndCurrent) {
  struct Case {
    const char* typed;
    int16_t area;
  };
  // Area 4 needs 300 or 20, so level 20 passes on the second value alone. In "5 please" the
  // leading number counts and the rest is dropped.
  const Case cases[] = {
      {"1\r", 1},
      {"4\r", 4},  // the caller reaches the second level only
      {"5\r", 5},  // private, and the caller has access
      {"5 please\r", 5},
  };
  for (const Case& c : cases) {
    // The board keeps its files between runs, so each case starts again from 9 and 9. No case
    // chooses 9, so a skipped write shows, and so does a write to the conference by mistake.
    board_->SetSavedPair(2, 9, 9);
    board_->WriteHandoff(2, 9, 9);
    const std::string users = Users();
    const std::string handoff = Handoff();
    EXPECT_EQ(RunDoor(std::string("2") + c.typed + "6"), 0) << c.typed;
    EXPECT_EQ(board_->UserSavedArea(2), c.area) << c.typed;
    EXPECT_EQ(board_->HandoffFileArea(), c.area) << c.typed;
    EXPECT_EQ(board_->UserSavedConference(2), 9);
    EXPECT_EQ(board_->HandoffConference(), 9);
    // A subset is asked for because a two-byte field need not change in both bytes: going from 9
    // to 4 leaves the high byte at 0.
    EXPECT_THAT(ChangedOffsets(users, Users()), IsSubsetOf(Span(UserField(2, kUsersSavedFileAreaOffset), 2)));
    EXPECT_THAT(ChangedOffsets(handoff, Handoff()), IsSubsetOf(Span(kHandoffFileAreaOffset, 2)));
  }
}

TEST_F(ChooseAreaTest, ConferencePromptAndCount) {
  EXPECT_EQ(RunDoor("3\r6"), 0);
  EXPECT_NE(output().find(std::string(testing::kYellow) + "There are  4 conference areas.\r\n"), std::string::npos);
  EXPECT_NE(output().find("Message conference to set to ('0' to abort)? "), std::string::npos);
}

TEST_F(ChooseAreaTest, AcceptedConferenceIsSavedAndCurrent) {
  const std::string users = Users();
  const std::string handoff = Handoff();
  // The first 3 is the menu key, the second the conference number. Conference 3 is private, and
  // user 2 has been granted it.
  EXPECT_EQ(RunDoor("33\r6"), 0);
  EXPECT_EQ(board_->UserSavedConference(2), 3);
  EXPECT_EQ(board_->HandoffConference(), 3);
  EXPECT_THAT(ChangedOffsets(users, Users()), IsSubsetOf(Span(UserField(2, kUsersSavedConferenceOffset), 2)));
  EXPECT_THAT(ChangedOffsets(handoff, Handoff()), IsSubsetOf(Span(kHandoffConferenceOffset, 2)));
}

TEST_F(ChooseAreaTest, RefusalsShowTheirMessageForSevenSecondsThenPromptAgain) {
  struct Case {
    const char* keys;
    const char* message;
  };
  // Area 3 asks for 10 or 200, so level 20 is enough and only the missing grant refuses it. Area 6
  // is the reverse: granted, but level 20 reaches neither 100 nor 200.
  const Case cases[] = {
      {"22\r0\r6", "You don't have the security level for file area  2"},
      {"26\r0\r6", "You don't have the security level for file area  6"},  // private with access, level too low
      {"23\r0\r6", "File area  3 is a private file area to which you don't have access"},
      {"32\r0\r6", "Your security level isn't high enough for message conference  2"},
      {"34\r0\r6", "You don't have access to private message conference  4"},
  };
  for (const Case& c : cases) {
    const std::string users = Users();
    const std::string handoff = Handoff();
    fake_.console.ClearOutput();
    // Taking the difference keeps the pauses of earlier cases out of the seven seconds.
    const int64_t slept = fake_.clock.slept_ms();
    EXPECT_EQ(RunDoor(c.keys), 0) << c.keys;
    EXPECT_NE(output().find(std::string("\x1b[2J\x1b[H") + testing::kLightRed + c.message + "\r\n\x1b[2J\x1b[H"),
              std::string::npos)
        << output();
    EXPECT_EQ(fake_.clock.slept_ms() - slept, 7000) << c.keys;
    // One prompt comes before the refusal and one after it; the second is answered with 0.
    EXPECT_EQ(Count("There are "), 2u) << c.keys;
    ExpectNothingChanged(users, handoff);
  }
}

TEST_F(ChooseAreaTest, NumbersOutOfRangeBringThePromptBackSilently) {
  const std::string users = Users();
  const std::string handoff = Handoff();
  // 65538 would be area 2 if cut to 16 bits; 70000 would be 4464.
  EXPECT_EQ(RunDoor("2-1\r7\r70000\r65538\r99999999\r32768\r0\r6"), 0);
  // The first prompt plus one more after each of the six unusable numbers makes seven; the closing
  // 0 brings no further prompt.
  EXPECT_EQ(Count("There are  6 file areas."), 7u);
  EXPECT_EQ(output().find(testing::kLightRed), std::string::npos);
  EXPECT_EQ(fake_.clock.slept_ms(), 0);
  ExpectNothingChanged(users, handoff);
}

TEST_F(ChooseAreaTest, NothingTypedOrZeroGoesBackToTheMenu) {
  // Text without a leading number counts as 0, and 0.4 rounds down to 0, so each of these leaves
  // the dialogue just as a typed 0 does.
  for (const char* typed : {"\r", "0\r", "abc\r", " \t0.4\r", "-0\r"}) {
    const std::string users = Users();
    const std::string handoff = Handoff();
    fake_.console.ClearOutput();
    EXPECT_EQ(RunDoor(std::string("2") + typed + "6"), 0) << typed;
    EXPECT_EQ(Count("There are "), 1u) << typed;
    EXPECT_EQ(Count("[main.ans]"), 2u) << typed;
    ExpectNothingChanged(users, handoff);
  }
}

TEST_F(ChooseAreaTest, TypedFractionsRoundHalvesToEven) {
  board_->WriteHandoff(1, 1, 1);  // the sysop may use every area
  struct Case {
    const char* typed;
    int16_t area;
  };
  // 2.5 and 3.5 together pin the rule down: always rounding halves up would give 3 for the first,
  // and always cutting them off would give 3 for the second.
  const Case cases[] = {{"1.7\r", 2}, {"2.5\r", 2}, {"3.5\r", 4}, {"4.5\r", 4}, {"0.6\r", 1}, {"  4x\r", 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(RunDoor(std::string("2") + c.typed + "6"), 0) << c.typed;
    EXPECT_EQ(board_->UserSavedArea(1), c.area) << c.typed;
  }
}

TEST(TypedAreaNumber, SixteenBitsOrNothing) {
  struct Case {
    const char* typed;
    int32_t number;
  };
  const Case cases[] = {{"12", 12},       {"\r\n12\r\n", 12}, {"", 0},       {"-1", -1},
                        {"32767", 32767}, {"32768", -1},      {"65538", -1}, {"99999999", -1}};
  for (const Case& c : cases) EXPECT_EQ(TypedAreaNumber(c.typed), c.number) << c.typed;
}

TEST_F(ChooseAreaTest, WithNoAreasOnlyZeroLeaves) {
  RemoveFile(dir() + "/main/MWORK/FAREA.DAT");
  // With a count of 0 even area 1 is out of range and brings the prompt back; the empty line then
  // leaves.
  EXPECT_EQ(RunDoor("21\r\r6"), 0);
  EXPECT_EQ(Count("There are  0 file areas."), 2u);
  EXPECT_EQ(board_->UserSavedArea(2), 1);
}

TEST_F(ChooseAreaTest, MissingHandoffStillStoresTheSavedValue) {
  fake_.console.Type("2");
  // The file may go only after key 2 has been taken, because start-up needs it to identify the
  // caller and ends the door with error 14 without it.
  fake_.console.Then([this] { RemoveFile(dir() + "/node1/NWORK/DOORS.TMP"); });
  EXPECT_EQ(RunDoor("5\r6"), 0);
  EXPECT_EQ(board_->UserSavedArea(2), 5);
  EXPECT_FALSE(FileExists("node1/NWORK/DOORS.TMP"));
}

TEST_F(ChooseAreaTest, RefusalPauseReadsNoKeys) {
  // Keys typed during the pause wait for the prompt that follows.
  EXPECT_EQ(RunDoor("22\r1\r6"), 0);
  EXPECT_EQ(board_->UserSavedArea(2), 1);
}

}  // namespace
}  // namespace wrenfield
