// Each typed form sends exactly what the integer form it stands for sends:
// both run in a fresh session on the same input and their output compared.
#include "doorkit/door_kit_typed.h"

#include <gtest/gtest.h>

#include <functional>

#include "doorkit/colours.h"
#include "doorkit/door_kit.h"
#include "doorkit/testing/kit_fixture.h"

namespace doorkit {
namespace {

// Holds one helper that records what a piece of code sends: it writes the configuration and a test
// file, opens a session, runs the code and cuts out the output that code added. Running a typed
// call and its integer call through it separately gives two strings that can be compared whole.
class DoorKitTypedTest : public testing::KitFixture {
 protected:
  // The output of `body` in a local session, after the same start.
  std::string OutputOf(const std::function<void()>& body, const std::string& typed) {
    WriteFile("door.cfg", "BBSNAME=Wren\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n");
    std::string screen;
    for (int line = 1; line <= 30; ++line) screen += "line " + std::to_string(line) + "\r\n";
    WriteFile("long.ans", screen);
    DoorInit("NONE");
    // Sets a known colour first, so that keeping the colour or sending it again starts from the
    // same state in both runs.
    PrintText(kLightGreen, 0, "start ");
    // Queued before the body runs, because the body waits for its keys on this same thread.
    fake_.console.Type(typed);
    // Marks the end of the start-up output, so the start text stays out of the comparison.
    const size_t before = output().size();
    body();
    const std::string shown = output().substr(before);
    EndSession();
    return shown;
  }
};

TEST_F(DoorKitTypedTest, TheSameAsTheIntegerForms) {
  struct Case {
    const char* what;
    std::function<void()> typed;
    std::function<void()> integer;
    std::string keys{};
  };
  // The integer side uses bare numbers, so a wrong mapping shows up: yellow on blue is 14 + 16 =
  // 30. Mode 9876 must match the 0 that the typed InputLine passes.
  const Case cases[] = {
      {"a colour and a line break", [] { ShowText(Attribute(kYellow, kBlue), "hi", true); },
       [] { PrintText(14 + 16, 1, "hi"); }},
      {"no line break", [] { ShowText(kWhite, "hi"); }, [] { PrintText(15, 0, "hi"); }},
      {"the colour kept", [] { ShowText(ColourCommand::kKeep, "hi", true); }, [] { PrintText(-1, 1, "hi"); }},
      {"the colour sent again", [] { ShowText(ColourCommand::kSendAgain, "hi"); }, [] { PrintText(-2, 0, "hi"); }},
      {"InputLine without its mode", [] { EXPECT_EQ(InputLine(10, 0, "", 15, "Q", "Name? "), "ab"); },
       [] { EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "Q", "Name? "), "ab"); }, "ab\r"},
      {"InputLine's hot key", [] { EXPECT_EQ(InputLine(10, 5, "", 15, "Q", "? "), "q"); },
       [] { EXPECT_EQ(InputLine(10, 5, 0, "", 15, "Q", "? "), "q"); }, "q"},
      {"a file, cleared and paged", [] { ShowFile("long.ans", true, true); }, [] { PrintFile(1, "long.ans"); }, "x"},
      {"a file, cleared, not paged", [] { ShowFile("long.ans", true, false); }, [] { PrintFile(2, "long.ans"); }},
      {"a file, paged", [] { ShowFile("long.ans", false, true); }, [] { PrintFile(0, "long.ans"); }, "x"},
      {"a file, not paged", [] { ShowFile("long.ans", false, false); }, [] { PrintFile(-2, "long.ans"); }},
  };
  for (const Case& c : cases) {
    const std::string typed = OutputOf(c.typed, c.keys);
    EXPECT_EQ(typed, OutputOf(c.integer, c.keys)) << c.what;
    // Two empty outputs would compare equal, so each case must also send something.
    EXPECT_FALSE(typed.empty()) << c.what;
  }
  WriteFile("door.cfg", "BBSNAME=Wren\r\n");
  DoorInit("NONE");
  EXPECT_EQ(CallerHasAnsi(), Ansi() == kTrue);
}

}  // namespace
}  // namespace doorkit
