/*
 * Runs ParseCommandLine over a table of words and checks the mode and file name each gives,
 * covering blank input, lower case, surrounding blanks and a phrase that merely begins with a mode
 * word.
 */
#include "doorkit/config/command_line.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(CommandLine, OneWordPicksTheMode) {
  struct Case {
    const char* word;
    StartMode mode;
    const char* config_file;
  };
  const Case cases[] = {
      {"", StartMode::kLocal, ""},
      {"   ", StartMode::kLocal, ""},
      {"LOCAL", StartMode::kLocal, ""},
      {"local", StartMode::kLocal, ""},
      {"NONE", StartMode::kLocalNoName, ""},
      {"DEBUG", StartMode::kDebug, ""},
      {"?", StartMode::kHelp, ""},
      {" door.cfg ", StartMode::kBoard, "DOOR.CFG"},
      {"/bbs/doors/wren.cfg", StartMode::kBoard, "/BBS/DOORS/WREN.CFG"},
      {"LOCAL NOW", StartMode::kBoard, "LOCAL NOW"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.word);
    EXPECT_EQ(line.mode, c.mode) << c.word;
    // Checked in every row, since the modes other than kBoard must leave the name empty.
    EXPECT_EQ(line.config_file, c.config_file) << c.word;
  }
}

}  // namespace
}  // namespace doorkit
