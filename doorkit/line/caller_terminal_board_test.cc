// TELNET=, CHARSET= and the caller's window in board mode, in-process: a
// socket that carries plain bytes, a caller's line that speaks UTF-8 both
// ways, paging by the rows the line tells, and the notes in the error file
// when the caller's input shows that a setting does not fit the line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"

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

// A board that does telnet itself and relays plain keys over a socket it
// labels comm type 2, and a caller whose terminal sends CP437 behind
// CHARSET=UTF-8: one note each in the error file, at the first sign, and
// the keys reach the door as the setting makes them all the same.
TEST_F(CallerTerminalBoardTest, InputThatDoesNotFitTheSettingsIsNoted) {
  const std::string telnet_note =
      "      * TELNET=YES, but the first input on the caller's socket was keys (\"5\") with no telnet reply to "
      "the door's offers: the socket carries plain bytes (the board does telnet itself). Set TELNET=NO.\r\n";
  const std::string charset_note =
      "      * CHARSET=UTF-8, but the caller's input held bytes that are no UTF-8 (\"\\xB3\"): the caller's "
      "terminal sends CP437, or the board converts before the door. Remove CHARSET= (CP437).\r\n";
  struct Case {
    const char* what;
    std::string config;
    std::vector<std::string> reads;  // what the caller's side sends, read by read
    std::vector<std::string> keys;   // the keys the door gets, one per read
    std::string note;                // "" for none
  };
  const Case cases[] = {
      {"plain keys on a telnet socket", "", {"5", "6"}, {"5", "6"}, telnet_note},
      {"a client's replies with its first key",
       "",
       {"\xff\xfd\x01\xff\xfd\x03"
        "5",
        "6"},
       {"5", "6"},
       ""},
      {"a client's replies alone first", "", {"\xff\xfc\x1f", "5"}, {"", "5"}, ""},
      {"plain keys on a plain socket", "TELNET=NO\r\n", {"5", "6"}, {"5", "6"}, ""},
      {"CP437 typed on a UTF-8 line",
       "TELNET=NO\r\nCHARSET=UTF-8\r\n",
       {"a", "\xb3", "\xb3"},
       {"a", "\xb3", "\xb3"},
       charset_note},
      {"UTF-8 typed on a UTF-8 line", "TELNET=NO\r\nCHARSET=UTF-8\r\n", {"\xc3\xa9"}, {"\x82"}, ""},
  };
  for (const Case& c : cases) {
    NewLine();
    WriteFile("test.err", "");
    StartOnSocket(c.config);
    for (size_t i = 0; i < c.reads.size(); ++i) {
      line().caller().Type(c.reads[i]);
      if (c.keys[i].empty()) {
        EXPECT_EQ(ActiveSession()->WaitForKey(100, "GetKey SUB."), std::nullopt) << c.what;
      } else {
        EXPECT_EQ(ActiveSession()->WaitForKey(-1, "GetKey SUB."), c.keys[i]) << c.what;
      }
    }
    const std::string log = testing::MaskStamps(ReadFile("test.err"));
    if (c.note.empty()) {
      EXPECT_EQ(log, "") << c.what;
    } else {
      EXPECT_EQ(log, "Note - the caller's line does not fit the door's settings\r\n" + c.note +
                         "  At MM-DD-YYYY HH:MM:SS, node 1, caller Pat Quill\r\n")
          << c.what;
    }
    DiscardSession();
  }
}

// A sysop who runs DEBUG after such a session finds the notes summed up in
// the report: each kind once, with how often it was written.
TEST_F(CallerTerminalBoardTest, DebugReportSumsUpTheLineNotes) {
  struct Case {
    const char* what;
    int plain_sessions;
    std::string shown;
  };
  const Case cases[] = {
      {"none", 0,
       "  Line notes ...... none in test.err: no board session has noted a setting that does not fit the caller's "
       "line or drop file\r\n"},
      {"two sessions", 2,
       "  Line notes ...... 2 in test.err from board sessions; the last of each kind:\r\n"
       "    2 x TELNET=YES, but the first input on the caller's socket was keys (\"5\") with no telnet reply to the "
       "door's offers: the socket carries plain bytes (the board does telnet itself). Set TELNET=NO.\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    for (int i = 0; i < c.plain_sessions; ++i) {
      NewLine();
      StartOnSocket("");
      line().caller().Type("5");
      EXPECT_EQ(ActiveSession()->WaitForKey(-1, "GetKey SUB."), "5");
      DiscardSession();
    }
    NewLine();
    WriteFile("door32.sys", Door32Sys(5));
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/door32.sys\r\n");
    fake_.console.Type("\r");
    EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7) << c.what;
    const std::string log = ReadFile("test.err");
    EXPECT_NE(log.find(c.shown), std::string::npos) << c.what << "\n" << log;
    DiscardSession();
  }
}

}  // namespace
}  // namespace doorkit
