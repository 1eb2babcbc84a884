/*
 * Runs argument lists through CommandTail and compares the whole tail. StartDoor is not exercised
 * here.
 */
#include "doorcommon/startup.h"

#include <gtest/gtest.h>

#include <vector>

namespace doorcommon {
namespace {

TEST(CommandTail, JoinedUpperCasedWithoutLeadingBlanks) {
  struct Case {
    std::vector<const char*> argv;
    const char* tail;
  };
  // Blanks inside an argument survive, so "a" and "b c" give the same tail as three separate
  // arguments would.
  const Case cases[] = {
      {{"wrnfd"}, ""},
      {{"wrnfd", "door.cfg"}, "DOOR.CFG"},
      {{"wrnfd", "  local"}, "LOCAL"},
      {{"wrnfd", "/bbs/Wren/door.cfg"}, "/BBS/WREN/DOOR.CFG"},
      {{"wrnfd", "a", "b c"}, "A B C"},
      {{"wrnfd", "m\x84rz.cfg"}, "M\x8ERZ.CFG"},  // CP437 a umlaut to its capital
      {{"wrnfd", "?"}, "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTail(static_cast<int>(c.argv.size()), c.argv.data()), c.tail) << c.tail;
  }
}

}  // namespace
}  // namespace doorcommon
