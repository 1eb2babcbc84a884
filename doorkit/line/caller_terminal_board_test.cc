// TELNET=, CHARSET= and the caller's window in board mode, in-process: a
// socket that carries plain bytes, a caller's line that speaks UTF-8 both
// ways, and paging by the rows the line tells.
#include <gtest/gtest.h>

#include "doorkit/door_kit.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"

namespace doorkit {
namespace {

using namespace std::string_literals;  // literals with NUL bytes in them
using testing::FakeLine;
using testing::FakeLineOpener;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";
// WILL ECHO, WILL SGA, WILL BINARY, DO BINARY, DO NAWS.
const std::string kOffers = "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f"s;

std::string Door32Sys(int handle) {
  return "2\n" + std::to_string(handle) + "\n38400\nTest BBS\n1\nPat Quill\npq\n100\n30\n1\n1";
}

class CallerTerminalBoardTest : public testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    NewLine();
  }
  // A fresh caller on socket 5 for the next session.
  void NewLine() {
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    lines_->AddSocket(5);
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    UsePlatform(platform);
  }
  void StartOnSocket(const std::string& extra) {
    WriteFile("door32.sys", Door32Sys(5));
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/door32.sys\r\n" + extra);
    DoorInit("DOOR.CFG");
  }
  FakeLine& line() { return lines_->line(); }

  std::unique_ptr<FakeLineOpener> lines_;
};

TEST_F(CallerTerminalBoardTest, APlainSocketIsNeitherNegotiatedNorEscaped) {
  StartOnSocket("TELNET=NO\r\n");
  // A bridge that does telnet itself sends the caller's bytes as they are.
  line().caller().Type(
      "\xff\xfb"
      "A7\r");
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", "? "),
            "\xff\xfb"
            "A7");
  line().caller().ClearOutput();
  PrintText(-1, 0, "\xdb\xff\xdb");
  EXPECT_EQ(line().output(), "\xdb\xff\xdb");  // one 0xFF, as the screen has it
}

TEST_F(CallerTerminalBoardTest, ATelnetSocketIsTheDefault) {
  StartOnSocket("");
  PrintText(-1, 0, "\xdb\xff\xdb");
  EXPECT_EQ(line().output(), kOffers + "\xdb\xff\xff\xdb");
}

TEST_F(CallerTerminalBoardTest, AUtf8CallerGetsGlyphsAndTypesCp437) {
  StartOnSocket("CHARSET=UTF-8\r\n");
  PrintText(-1, 1, "\xc9\xcd\xbb Caf\x82");
  EXPECT_EQ(line().output(), kOffers + "╔═╗ Café\r\n");
  line().caller().ClearOutput();
  // The typed é comes back as CP437's 0x82, and its echo as UTF-8 again.
  line().caller().Type("Ren\xc3");
  line().caller().Type("\xa9\r\0"s);
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", "Name? "), "Ren\x82");
  EXPECT_NE(line().output().find("Name? \x1b[0;1;37;40mRené\r\n"), std::string::npos) << line().output();
}

TEST_F(CallerTerminalBoardTest, ANameTypedInUtf8IsTheCallersInCp437) {
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=DIRECT\r\nCOMPORT=1\r\nCHARSET=UTF-8\r\n");
  line().caller().Type("Zoë Méndez\r");
  DoorInit("DOOR.CFG");
  EXPECT_EQ(ActiveSession()->caller_name, "Zo\x89 M\x82ndez");
  EXPECT_NE(line().output().find("Zoë Méndez"), std::string::npos) << line().output();  // the echo
}

TEST_F(CallerTerminalBoardTest, PagingFollowsTheRowsTheClientTells) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile("long.txt", text);
  struct Case {
    const char* what;
    std::string config;
    std::string lines;  // LINES= in the board's environment
    std::string naws;   // from the client before the text
    int first_page;
  };
  const Case cases[] = {
      {"no window size: 23 lines", "", "", "", 23},
      {"30 rows", "", "", "\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x1e\xff\xf0"s, 28},
      {"a window of 10 rows", "", "", "\xff\xfa\x1f\x00\x50\x00\x0a\xff\xf0"s, 8},
      {"the board's LINES on a line that tells nothing", "TELNET=NO\r\n", "40", "", 38},
      {"NAWS goes before the board's LINES", "", "40", "\xff\xfa\x1f\x00\x50\x00\x1e\xff\xf0"s, 28},
  };
  for (const Case& c : cases) {
    NewLine();
    if (c.lines.empty()) {
      fake_.UnsetEnvironment("LINES");
    } else {
      fake_.SetEnvironment("LINES", c.lines);
    }
    StartOnSocket(c.config);
    // A key after the client's word, so GetKey reads it and returns at once.
    line().caller().Type(c.naws + "x");
    EXPECT_EQ(GetKey(), "x") << c.what;
    for (int page = 0; page < 8; ++page) line().caller().Type(" ");
    PrintFile(0, "long.txt");
    const std::string& sent = line().output();
    const size_t prompt = sent.find("Press any key to continue: ");
    ASSERT_NE(prompt, std::string::npos) << c.what;
    const std::string first = "line " + std::to_string(c.first_page) + "\r\n";
    EXPECT_NE(sent.find(first), std::string::npos) << c.what;
    EXPECT_LT(sent.find(first), prompt) << c.what;
    EXPECT_GT(sent.find("line " + std::to_string(c.first_page + 1) + "\r\n"), prompt) << c.what;
    DiscardSession();
  }
}

TEST_F(CallerTerminalBoardTest, DebugReportShowsWhatTheLineSpeaks) {
  WriteFile("door32.sys", Door32Sys(5));
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/door32.sys\r\nTELNET=NO\r\nCHARSET=UTF-8\r\n");
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ReadFile("test.err");
  EXPECT_NE(log.find("  TELNET= ......... \"NO\": a handed-over socket carries plain bytes\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("  CHARSET= ........ \"UTF-8\": the caller's line speaks UTF-8\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Line ............ plain socket 5\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace doorkit
