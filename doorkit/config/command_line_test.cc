/*
 * Holds ParseCommandLine to a table of command tails, each with the mode and the configuration
 * file name it must give. The rows pair accepted forms with near misses, such as LOCALNODE.CFG
 * without a blank, that must fall through to board mode. No file is opened, so the names need not
 * exist on disk.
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
      // A local word and a file: that node's file at the console.
      {"LOCAL NODE3.CFG", StartMode::kLocal, "NODE3.CFG"},
      {"local  node3.cfg ", StartMode::kLocal, "NODE3.CFG"},
      {"NONE NODE2.CFG", StartMode::kLocalNoName, "NODE2.CFG"},
      {"DEBUG NODE3.CFG", StartMode::kDebug, "NODE3.CFG"},
      {"debug /bbs/doors/wren/node3.cfg", StartMode::kDebug, "/BBS/DOORS/WREN/NODE3.CFG"},
      // Only those words take a file; the rest stays a board's file name.
      {"LOCALNODE.CFG", StartMode::kBoard, "LOCALNODE.CFG"},
      {"? NODE3.CFG", StartMode::kBoard, "? NODE3.CFG"},
      {"NODE3.CFG DEBUG", StartMode::kBoard, "NODE3.CFG DEBUG"},
      {"LOCAL NOW", StartMode::kBoard, "LOCAL NOW"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.word);
    // EXPECT rather than ASSERT lets the loop go on after a failed row, and the streamed tail
    // tells which row it was.
    EXPECT_EQ(line.mode, c.mode) << c.word;
    EXPECT_EQ(line.config_file, c.config_file) << c.word;
  }
}

}  // namespace
}  // namespace doorkit
