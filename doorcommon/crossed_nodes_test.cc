// When the drop file's caller and DOORS.TMP's differ, and when that means
// the node's files are crossed.
#include "doorcommon/crossed_nodes.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

TEST(CrossedNodeNote, OnlyADifferentCallerWrittenTogetherIsNoted) {
  // Both callers carry the same name and record; unknown differs just in user_on_file. Its row
  // uses Ben Marsh and equal times, which would be noted for ada, so the cleared flag is what
  // keeps the note away.
  Caller ada;
  ada.user_on_file = true;
  ada.user_record = 2;
  ada.name = "ADA REED";
  Caller unknown = ada;
  unknown.user_on_file = false;
  struct Case {
    const char* what;
    DropFileCaller drop;
    int64_t doors_tmp_modified;
    const Caller* caller;
    bool noted;
  };
  // With the drop file at 1000, DOORS.TMP at 990 is 10 seconds apart and at 1060 exactly 60. The
  // limit itself still counts as written together, and it does not matter which file came first.
  // 100000 against 1000 is 99000 seconds apart, far over the limit.
  const Case cases[] = {
      {"the same caller, in another case and with blanks", {"/n1/DOOR.SYS", " Ada Reed ", "", 1000}, 1000, &ada, false},
      {"the alias is the board's name for the caller", {"/n1/DOOR.SYS", "Ada", "ada reed", 1000}, 1000, &ada, false},
      {"another caller, DOORS.TMP written just before", {"/n1/DOOR.SYS", "Ben Marsh", "", 1000}, 990, &ada, true},
      {"another caller, DOORS.TMP written a minute after", {"/n1/DOOR.SYS", "Ben Marsh", "", 1000}, 1060, &ada, true},
      {"another caller, DOORS.TMP from long before: a board that writes none",
       {"/n1/DOOR.SYS", "Ben Marsh", "", 100000},
       1000,
       &ada,
       false},
      {"no caller on file: the door's own error says so",
       {"/n1/DOOR.SYS", "Ben Marsh", "", 1000},
       1000,
       &unknown,
       false},
      {"a drop file with no name", {"/n1/DOOR.SYS", "", "", 1000}, 1000, &ada, false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> note =
        CrossedNodeNote(c.drop, "/n1/NWORK/DOORS.TMP", c.doors_tmp_modified, *c.caller);
    EXPECT_EQ(note.has_value(), c.noted) << c.what;
    if (note) {
      // Just the start is compared, so the advice after the user's name can be reworded without
      // touching this test.
      EXPECT_TRUE(note->starts_with("the drop file /n1/DOOR.SYS names the caller " + std::string("Ben Marsh") +
                                    ", but /n1/NWORK/DOORS.TMP, written with it, names user record 2, ADA REED"))
          << *note;
    }
  }
}

}  // namespace
}  // namespace doorcommon
