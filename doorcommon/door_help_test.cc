/*
 * Composes the help of a made-up door and looks for whole lines in it, then holds every line to
 * the width limit. The door's data passes through DoorHelpText, which also draws the exit codes
 * from DoorExitCodes, so a change to the kit's wording can move the line breaks expected here. The
 * order of the lines is not tested.
 */
#include "doorcommon/door_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace doorcommon {
namespace {

// Both numbers are also kit codes, which gives rows with two meanings.
constexpr InstallCheck kChecks[] = {
    {3, CheckKind::kFileExists, "menu.ans", "Error 3 - file 'MENU.ANS' is missing. "},
    {4, CheckKind::kMainNodeUsable, "", "Error 4 - variable 'MAINNODE' invalid. "},
};
const DoorIdentity kDoor = {
    .command = "door",
    .program_name = "Door",
    .help_file = "door.hlp",
    .error_file = "door.err",
    .checks = kChecks,
};
constexpr std::string_view kRead[] = {"FAREA.DAT", "MCONF.DAT"};

// Without the saved pair, the DOORS.TMP line is the first written one and carries the word itself.
const DoorHelp kHelp = {
    .door = kDoor,
    .description = "Door, the test door",
    .summary = "it does what a test door does, which takes a sentence long enough to be broken into lines.",
    .main_files_read = kRead,
    .writes_saved_pair = false,
};

// getline drops the line feed, so a line's size is its width in columns for this plain text.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DoorHelp, TheDoorsPartsSitInTheCommonShape) {
  const std::string text = DoorHelpText(kHelp);
  // The break before door.hlp follows from the width: the line up to menu.ans has 76 columns, and
  // a blank with door.hlp would make 85, over 79.
  const std::string expected_lines[] = {
      "Usage: door [WORD]",
      "Door, the test door: it does what a test door does, which takes a sentence long",
      "enough to be broken into lines.",
      "  DEBUG          local; writes the kit's settings into door.err, ends with 7",
      "  ?              shows door.hlp, then offers local mode",
      "  read     the configuration file (in local modes the first *.cfg), menu.ans",
      "           door.hlp",
      "  appended door.err, one line per error",
      "  read     MAINNODE/MWORK/ FAREA.DAT MCONF.DAT",
      "  written  THISNODE/NWORK/DOORS.TMP: the current area and conference",
      "  3        kit: time limit or keyboard limit reached; menu.ans missing",
      "  4        kit: configuration file missing; MAINNODE invalid",
      "  128 + n  kit: forced end: a second ending signal n came while the door was",
      "           still ending",
      "Where a code has two meanings, door.err tells which.",
  };
  const std::vector<std::string> lines = LinesOf(text);
  for (const std::string& line : expected_lines) {
    // A missing line prints the whole text, since the usual cause is a break that moved.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << text;
  }
  // Covers the lines broken by hand too, which nothing in DoorHelpText measures.
  for (const std::string& line : lines) EXPECT_LE(line.size(), kHelpWidth) << line;
}

TEST(DoorHelp, TheProgramInfoNamesTheCommandAndTheDescription) {
  const ProgramInfo info = DoorProgramInfo(kHelp);
  EXPECT_EQ(info.command, "door");
  EXPECT_EQ(info.description, "Door, the test door");
  EXPECT_EQ(info.help, DoorHelpText(kHelp));
}

}  // namespace
}  // namespace doorcommon
