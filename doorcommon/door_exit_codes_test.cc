/*
 * Runs DoorExitCodes on a made-up door and compares the whole table, row by row, with a
 * written-out list of labels and meanings. One of the door's check numbers falls on a kit code,
 * while the other two get rows of their own. The kit's texts are spelled out here as well, so a
 * new or reworded kit error has to be followed in this list.
 */
#include "doorcommon/door_exit_codes.h"

#include <gtest/gtest.h>

namespace doorcommon {
namespace {

// The two node checks have an empty subject, since CheckMeaning builds their text from
// kMainNodeKey and kThisNodeKey.
constexpr InstallCheck kChecks[] = {
    {3, CheckKind::kFileExists, "menu.ans", "Error 3 - file 'MENU.ANS' is missing. "},
    {6, CheckKind::kMainNodeUsable, "", "Error 6 - variable 'MAINNODE' invalid. "},
    {9, CheckKind::kThisNodeUsable, "", "Error 9 - variable 'THISNODE' invalid. "},
};
// The true sets ends_with_zero, which moves the first error's meaning into row 0 and leaves the
// table without a row 14.
constexpr DoorError kErrors[] = {
    {14, "Error 14 - file 'DOORS.TMP' missing. ", "the node's DOORS.TMP is missing", true},
    {15, "Error 15 - ... ", "the caller is not on file"},
};
const DoorIdentity kDoor = {
    .command = "door",
    .program_name = "Door",
    .help_file = "door.hlp",
    .error_file = "door.err",
    .checks = kChecks,
    .other_errors = kErrors,
    .other_quiet_ends = "a listed caller",
};

// "kit: text" or "text" for each meaning of the row.
std::vector<std::string> Meanings(const ExitCodeRow& row) {
  std::vector<std::string> meanings;
  for (const ExitCodeMeaning& meaning : row.meanings) {
    meanings.push_back((meaning.from_kit ? "kit: " : "") + meaning.text);
  }
  return meanings;
}

TEST(DoorExitCodes, KitAndDoorMeaningsShareARowKitFirst) {
  struct Case {
    const char* label;
    std::vector<std::string> meanings;
  };
  // Row 0 has the door's meanings before the kit's and row 3 the kit's first: DoorExitCodes adds
  // the kit's quiet end after the door's own, but the kit's errors before the door's.
  const Case cases[] = {
      {"0",
       {"normal end", "a listed caller", "the node's DOORS.TMP is missing",
        "kit: the sysop's F8, Esc or a timeout at the local name question, or \"no\" after the help"}},
      {"1", {"kit: a file the kit reads still failed after 10 retries"}},
      {"2", {"kit: the drop file named by DOORFILE= is missing"}},
      {"3", {"kit: time limit or keyboard limit reached", "menu.ans missing"}},
      {"4", {"kit: configuration file missing"}},
      {"5", {"kit: help file missing"}},
      {"6", {"MAINNODE invalid"}},
      {"7", {"kit: carrier lost, or the end of a DEBUG run"}},
      {"8", {"kit: a screen file is missing"}},
      {"9", {"THISNODE invalid"}},
      {"15", {"the caller is not on file"}},  // 14 ends the door with 0
      {"16", {"kit: the configuration file is saved as UTF-16, not as plain text"}},
      {"20", {"a board data file or an exclusion list could not be opened, read or written"}},
      {"128 + n", {"kit: forced end: a second ending signal n came while the door was still ending"}},
  };
  const std::vector<ExitCodeRow> rows = DoorExitCodes(kDoor);
  // Has to end the test on a mismatch: the loop below indexes cases by row number and would run
  // past its end if the table had more rows.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(rows[i].label, cases[i].label);
    EXPECT_EQ(Meanings(rows[i]), cases[i].meanings);
  }
}

}  // namespace
}  // namespace doorcommon
