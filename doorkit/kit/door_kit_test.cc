#include "doorkit/door_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "doorkit/os/platform.h"
#include "doorkit/screen/ansi_screen.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/key_decoder.h"
#include "doorkit/session/session.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using fileseam::testing::MemoryFileSystem;
using testing::KitFixture;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nMAINNODE=/bbs/main\r\n";

class DoorKitTest : public KitFixture {
 protected:
  // Starts a local session as the sysop, with `extra` added to the
  // configuration, and forgets what the start-up showed.
  void StartAsSysop(const std::string& extra = "") {
    WriteFile("door.cfg", kConfig + extra);
    DoorInit("NONE");
    fake_.console.ClearOutput();
  }
  // Starts a board-mode session for a caller on standard I/O named by a
  // DOOR.SYS, where MAXTIME= and KBTIME= apply.
  void StartInBoardMode(const std::string& extra) {
    std::string door_sys;
    for (int line = 1; line <= 52; ++line) {
      door_sys += (line == 1    ? "COM1:"
                   : line == 10 ? "Pat Quill"
                   : line == 19 ? "30"
                   : line == 20 ? "GR"
                                : "") +
                  std::string("\r\n");
    }
    WriteFile("DOOR.SYS", door_sys);
    WriteFile("wren.cfg", kConfig + ("DOORFILE=" + dir() + "/DOOR.SYS\r\n") + extra);
    DoorInit("WREN.CFG");
    fake_.console.ClearOutput();
  }
  // The error file, its dates and times masked.
  std::string ErrorFile() const { return testing::MaskStamps(ReadFile("test.err")); }
};

TEST_F(DoorKitTest, LocalSessionAsTheSysop) {
  StartAsSysop();
  EXPECT_EQ(Ansi(), kTrue);
  EXPECT_EQ(ActiveSession()->caller_name, "SAM SYSOP");
  EXPECT_EQ(GetConfigVar("mainnode"), "/bbs/main");
  EXPECT_EQ(ActiveSession()->TimeLimitSeconds(), kMaxSecondsLeft);
  EXPECT_EQ(ActiveSession()->KeyboardLimitMs(), kMaxSecondsLeft * 1000);
  EXPECT_EQ(output(), "");
}

TEST_F(DoorKitTest, NameQuestion) {
  struct Case {
    std::string keys;
    std::string name;
  };
  const Case cases[] = {
      {"\r", "SAM SYSOP"},
      {"Jo Caller\r", "Jo Caller"},
      {"Jx\bo\r", "Jo"},
      {"\b\bAB\x1b[A\x01"
       "C\r",
       "ABC"},                                                   // arrows and control codes are not taken
      {"abcdefghijklmnopqrstuvwxyz\r", "abcdefghijklmnopqrst"},  // at most 20 characters
  };
  for (const Case& c : cases) {
    WriteFile("door.cfg", kConfig);
    fake_.console.ClearOutput();
    fake_.console.Type(c.keys);
    DoorInit("");
    EXPECT_EQ(ActiveSession()->caller_name, c.name) << c.keys;
    EXPECT_TRUE(output().starts_with("Enter First & Last name to use (Default=SAM SYSOP): ")) << output();
    DiscardSession();
  }
}

TEST_F(DoorKitTest, NameQuestionEscapeOrTimeoutEndsWithZero) {
  WriteFile("door.cfg", kConfig);
  fake_.console.Type("Jo\x1b");
  EXPECT_EQ(Run([] { DoorInit("LOCAL"); }), 0);
  DiscardSession();

  fake_.console.ClearOutput();
  const int64_t start = fake_.clock.NowMs();
  EXPECT_EQ(Run([] { DoorInit("LOCAL"); }), 0);
  EXPECT_NE(output().find("Timeout!"), std::string::npos);
  EXPECT_EQ(fake_.clock.NowMs() - start, 3 * 60 * 1000);
  EXPECT_FALSE(FileExists("test.err"));
}

TEST_F(DoorKitTest, MissingConfigurationFileIsErrorFour) {
  struct Case {
    const char* command_line;
    const char* detail;
  };
  const Case cases[] = {
      {"", "      * *.CFG file not found.\r\n  At MM-DD-YYYY HH:MM:SS, local session, caller not known yet\r\n"},
      {"nope.cfg",
       "      * NOPE.CFG file not found.\r\n  At MM-DD-YYYY HH:MM:SS, no drop file, caller not known yet\r\n"},
      // Read by its name at once, a directory gives no text: it is looked
      // at only then, and is told as what it is.
      {"dir.cfg",
       "      * DIR.CFG is a directory, not a file.\r\n  At MM-DD-YYYY HH:MM:SS, no drop file, caller not known "
       "yet\r\n"},
  };
  MakeDirectory("DIR.CFG");
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    fake_.console.ClearOutput();
    const int64_t slept_before = fake_.clock.slept_ms();
    EXPECT_EQ(Run([&] { DoorInit(c.command_line); }), 4);
    EXPECT_EQ(ErrorFile(), std::string("Error # 4 occured within the DoorInit SUB.\r\n") + c.detail);
    EXPECT_NE(output().find("Check test.err for more details on error that has occured.\r\n"), std::string::npos);
    EXPECT_EQ(fake_.clock.slept_ms() - slept_before, 5000);
    DiscardSession();
  }
}

TEST_F(DoorKitTest, BoardModeFindsTheUpperCasedFileAndRunsLocalWithoutDropFile) {
  MakeDirectory("Doors");
  WriteFile("Doors/wren.cfg", kConfig);
  fake_.console.Type("\r");
  DoorInit("doors/wren.cfg");
  EXPECT_TRUE(ActiveSession()->local);
  EXPECT_EQ(ActiveSession()->caller_name, "SAM SYSOP");
  EXPECT_EQ(GetConfigVar("MAINNODE"), "/bbs/main");
}

TEST_F(DoorKitTest, NamedDropFileThatIsMissingIsErrorTwo) {
  // Nothing there, and a directory or a FIFO where the file should be: none
  // is a drop file, though they open; each is told as what it is.
  MakeDirectory("node9");
  MakeDirectory("node9/DOOR.SYS");
  fake_.files().MakeSpecial("node8/DOOR.SYS", fileseam::EntryType::kFifo);
  const struct {
    std::string path, detail;
  } cases[] = {{"/nonexistent/DOOR.SYS", "/nonexistent/DOOR.SYS file not found."},
               {"node9/DOOR.SYS", "node9/DOOR.SYS is a directory, not a file."},
               {"node8/DOOR.SYS", "node8/DOOR.SYS is a FIFO, not a file."}};
  for (const auto& [path, detail] : cases) {
    WriteFile("test.err", "");
    WriteFile("wren.cfg", std::string(kConfig) + "DOORFILE=" + path + "\r\n");
    EXPECT_EQ(Run([] { DoorInit("WREN.CFG"); }), 2) << path;
    EXPECT_EQ(ErrorFile(), "Error # 2 occured within the DoorInit SUB.\r\n      * " + detail +
                               "\r\n"
                               "  At MM-DD-YYYY HH:MM:SS, no drop file, caller not known yet\r\n")
        << path;
    DiscardSession();
  }
}

TEST_F(DoorKitTest, UnreadableConfigurationIsErrorOneAfterTenRetries) {
  // The first read and the ten retries all fail with EIO.
  WriteFile("wren.cfg", kConfig);
  fake_.files().Fail(fileseam::Call::kRead, "wren.cfg", EIO, -1);
  EXPECT_EQ(Run([] { DoorInit("WREN.CFG"); }), 1);
  EXPECT_TRUE(
      ErrorFile().starts_with("Error # 1 occured within the DoorInit SUB.\r\n      * File sharing timeout error.\r\n"));
  EXPECT_NE(ErrorFile().find("  Error#: 5 (Input/output error) reading wren.cfg\r\n"), std::string::npos);
  EXPECT_EQ(fake_.files().CountCalls(fileseam::Call::kRead, "wren.cfg"), 11);
  EXPECT_EQ(fake_.clock.slept_ms(), 10 * 1000 + 5000);
}

// A configuration saved as UTF-16 holds none of its keys as the kit reads
// them: it is kit error 16, saying so, before any name is asked, in board
// and in local mode, with or without the byte order mark.
TEST_F(DoorKitTest, AConfigurationSavedAsUtf16IsErrorSixteen) {
  auto utf16 = [](std::string_view mark, std::string_view text, bool big_endian) {
    std::string out(mark);
    for (const char c : text) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  const struct {
    const char* command_line;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"WREN.CFG", "wren.cfg", utf16("\xFF\xFE", kConfig, false)},
      {"WREN.CFG", "wren.cfg", utf16("\xFE\xFF", kConfig, true)},
      {"", "door.cfg", utf16("", kConfig, false)},
  };
  for (const auto& c : cases) {
    WriteFile(c.file, c.bytes);
    WriteFile("test.err", "");
    fake_.console.ClearOutput();
    EXPECT_EQ(Run([&] { DoorInit(c.command_line); }), 16) << c.file;
    EXPECT_TRUE(ErrorFile().starts_with("Error # 16 occured within the DoorInit SUB.\r\n      * " +
                                        std::string(c.file) +
                                        " is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code "
                                        "page 437).\r\n"))
        << ErrorFile();
    EXPECT_EQ(output().find("Enter First & Last name"), std::string::npos) << c.file;
    DiscardSession();
    fake_.files().Remove(c.file);
  }
}

TEST_F(DoorKitTest, HelpModeShowsPagesThenAsks) {
  std::string help;
  for (int i = 1; i <= 30; ++i) help += "help line " + std::to_string(i) + "\n";
  WriteFile("test.hlp", help);
  WriteFile("door.cfg", kConfig);

  fake_.console.Type(" n");  // a key for the page, then "no"
  EXPECT_EQ(Run([] { DoorInit("?"); }), 0);
  const std::string shown = output();
  const size_t page_break = shown.find("Press any key to continue: ");
  ASSERT_NE(page_break, std::string::npos);
  EXPECT_NE(shown.find("help line 23\r\n"), std::string::npos);
  EXPECT_LT(shown.find("help line 23\r\n"), page_break);
  EXPECT_GT(shown.find("help line 24\r\n"), page_break);
  EXPECT_NE(shown.find("Would you like to enter program in LOCAL mode? (y/N): N\b"), std::string::npos);
  DiscardSession();

  fake_.console.Type(" y\r");  // page key, yes, then Enter at the name question
  DoorInit("?");
  EXPECT_EQ(ActiveSession()->caller_name, "SAM SYSOP");
}

// On a local terminal of fewer than 25 rows each page of the help fits the
// rows there are: when "Press any key" shows, every line of that page is on
// a terminal of that size (the local view paints a 25-row screen from the
// top, so rows past the terminal's last are never seen).
TEST_F(DoorKitTest, HelpPagesFitASmallTerminal) {
  struct Case {
    int rows;
    int page_lines;
  };
  const Case cases[] = {{20, 18}, {22, 20}, {24, 22}, {30, 23}};
  std::string help;
  for (int i = 1; i <= 50; ++i) help += "help line " + std::to_string(i) + "\n";
  for (const Case& c : cases) {
    Platform platform = fake_.platform();
    platform.console_is_terminal = true;
    platform.console_utf8 = false;
    platform.console_rows = [rows = c.rows] { return rows; };
    UsePlatform(platform);
    WriteFile("test.hlp", help);
    WriteFile("door.cfg", kConfig);
    fake_.console.ClearOutput();
    fake_.console.Type("   n");  // a key for each page, then "no"
    EXPECT_EQ(Run([] { DoorInit("?"); }), 0) << c.rows;

    // The terminal as the sysop sees it at each page's prompt.
    const std::string shown = output();
    const std::string prompt = "Press any key to continue: ";
    AnsiScreen terminal(80, c.rows);
    size_t fed = 0;
    int first = 1;
    for (size_t at = shown.find(prompt); at != std::string::npos && first <= 50; at = shown.find(prompt, fed)) {
      terminal.Feed(std::string_view(shown).substr(fed, at + prompt.size() - fed));
      fed = at + prompt.size();
      std::string visible;
      for (int row = 0; row < c.rows; ++row) {
        for (int column = 0; column < 80; ++column) {
          const unsigned char glyph = terminal.CellAt(row, column).glyph;
          visible += glyph == 0 ? ' ' : static_cast<char>(glyph);
        }
        visible += '\n';
      }
      const int last = std::min(first + c.page_lines - 1, 50);
      for (int line = first; line <= last; ++line) {
        EXPECT_NE(visible.find("help line " + std::to_string(line) + " "), std::string::npos)
            << c.rows << " rows, line " << line << " missing:\n"
            << visible;
      }
      EXPECT_EQ(visible.find("help line " + std::to_string(last + 1) + " "), std::string::npos) << c.rows;
      first = last + 1;
    }
    EXPECT_GT(first, 50 - c.page_lines) << c.rows;  // every page but the last stopped
    DiscardSession();
  }
}

TEST_F(DoorKitTest, MissingHelpFileIsErrorFive) {
  EXPECT_EQ(Run([] { DoorInit("?"); }), 5);
  EXPECT_EQ(ErrorFile(),
            "Error # 5 occured within the DoorInit SUB.\r\n      * test.hlp file not found.\r\n"
            "  At MM-DD-YYYY HH:MM:SS, local session, caller not known yet\r\n");
}

TEST_F(DoorKitTest, DebugWritesTheSettingsAndEndsWithSeven) {
  WriteFile("door.cfg", std::string(kConfig) + "KBTIME=5\r\n");
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ErrorFile();
  EXPECT_EQ(log.substr(0, 58), "Error # 7 occured within the DoorInit SUB.\r\n  DEBUG INFO\r\n");
  EXPECT_NE(log.find("\"Wren Valley\""), std::string::npos);
  EXPECT_NE(log.find("Keyboard limit .. 59940 s"), std::string::npos);
  EXPECT_NE(log.find("    MAINNODE=/bbs/main\r\n"), std::string::npos);
}

// With no terminal (a script, ssh without one) nobody can answer the name
// question: DEBUG takes the sysop's name as Enter would and writes its
// report. On a terminal it asks.
TEST_F(DoorKitTest, DebugNeedsNoTerminal) {
  WriteFile("door.cfg", kConfig);
  fake_.console.EndInput();
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ErrorFile();
  EXPECT_TRUE(log.starts_with("Error # 7 occured within the DoorInit SUB.\r\n  DEBUG INFO\r\n")) << log;
  EXPECT_NE(log.find("  Caller .......... SAM SYSOP\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("input has closed"), std::string::npos) << log;
  EXPECT_EQ(output().find("Enter First & Last name"), std::string::npos) << output();
  DiscardSession();

  Platform on_terminal = fake_.platform();
  on_terminal.console_is_terminal = true;
  UsePlatform(on_terminal);
  fake_.console.ClearOutput();
  WriteFile("test.err", "");
  fake_.console.Type("Jo Caller\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  EXPECT_NE(ErrorFile().find("  Caller .......... Jo Caller\r\n"), std::string::npos) << ErrorFile();
}

// The door adds what only it knows to the report, after the kit's lines.
TEST_F(DoorKitTest, DebugReportTakesTheDoorsLines) {
  WriteFile("door.cfg", kConfig);
  SetDebugReportHook([] { return std::vector<std::string>{"  Door's own ...... one", "  Door's own ...... two"}; });
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  SetDebugReportHook({});
  EXPECT_TRUE(
      ErrorFile().ends_with("  Door's own ...... one\r\n  Door's own ...... two\r\n"
                            "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n"))
      << ErrorFile();
  DiscardSession();
  WriteFile("test.err", "");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  EXPECT_EQ(ErrorFile().find("Door's own"), std::string::npos);
}

TEST_F(DoorKitTest, DebugListsLinesThatAreNearlySettings) {
  WriteFile("door.cfg", std::string(kConfig) + "DOORFLIE=/bbs/node1/DOOR.SYS\r\n  KBTIME=5\r\n");
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ErrorFile();
  EXPECT_NE(log.find("  Warnings ........ 2\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\"DOORFLIE=\" is no key: the kit's key is DOORFILE="), std::string::npos) << log;
  EXPECT_NE(log.find("\"  KBTIME=5\": indented"), std::string::npos) << log;
  EXPECT_NE(log.find("  Drop file ....... none: without DOORFILE= a board session runs exactly as a local one, 999 "
                     "minutes for both limits (MAXTIME= and KBTIME= not applied)\r\n"),
            std::string::npos)
      << log;
}

// The kit knows no key of the program's until the program names its keys.
TEST_F(DoorKitTest, DebugListsNearMissesOfTheKeysTheProgramGives) {
  WriteFile("door.cfg", std::string(kConfig) + "MAINODE=/bbs/main\r\n");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  EXPECT_NE(ErrorFile().find("  Warnings ........ 0\r\n"), std::string::npos) << ErrorFile();
  DiscardSession();
  WriteFile("test.err", "");
  constexpr std::string_view kKeys[] = {"MAINNODE"};
  SetProgramConfigKeys(kKeys);
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  SetProgramConfigKeys({});
  EXPECT_NE(ErrorFile().find("  Warnings ........ 1\r\n"), std::string::npos) << ErrorFile();
  EXPECT_NE(ErrorFile().find("the doors look for MAINNODE="), std::string::npos) << ErrorFile();
}

// The keys are copied: a door may build them at run time and let them go.
TEST_F(DoorKitTest, ProgramConfigKeysNeedNotOutliveTheCall) {
  WriteFile("door.cfg", std::string(kConfig) + "MAINODE=/bbs/main\r\n");
  {
    std::string key = "MAINNODE";
    const std::string_view keys[] = {key};
    SetProgramConfigKeys(keys);
    key.assign(key.size(), 'X');
  }
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  SetProgramConfigKeys({});
  EXPECT_NE(ErrorFile().find("the doors look for MAINNODE="), std::string::npos) << ErrorFile();
}

// The local modes are the sysop trying the door: MAXTIME= and KBTIME= are the
// board's limits for its callers, and a local session keeps the kit's 999
// minutes for both, idle or not. Board mode without a drop file (no
// DOORFILE=, an empty one, DIRECT without COMPORT=) runs exactly as local,
// so even KBTIME=0 does not end it.
TEST_F(DoorKitTest, LocalModesIgnoreMaxTimeAndKbTime) {
  struct Case {
    const char* command_line;
    const char* extra;
    const char* keys;
  };
  const Case cases[] = {
      {"NONE", "MAXTIME=1\r\nKBTIME=1\r\n", ""},
      {"LOCAL", "MAXTIME=1\r\nKBTIME=1\r\n", "\r"},
      {"", "MAXTIME=1\r\nKBTIME=1\r\n", "\r"},
      {"DOOR.CFG", "MAXTIME=1\r\nKBTIME=1\r\n", "\r"},
      {"DOOR.CFG", "MAXTIME=1\r\nKBTIME=0\r\n", "\r"},
      {"DOOR.CFG", "DOORFILE=\r\nMAXTIME=1\r\nKBTIME=0\r\n", "\r"},
      {"DOOR.CFG", "DOORFILE=DIRECT\r\nMAXTIME=1\r\nKBTIME=0\r\n", "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command_line) + " with " + c.extra);
    WriteFile("door.cfg", std::string(kConfig) + c.extra);
    fake_.console.Type(c.keys);
    EXPECT_EQ(Run([&c] { DoorInit(c.command_line); }), -1);
    EXPECT_EQ(ActiveSession()->TimeLimitSeconds(), kMaxSecondsLeft);
    EXPECT_EQ(ActiveSession()->KeyboardLimitMs(), kMaxSecondsLeft * 1000);
    const int64_t start = fake_.clock.NowMs();
    fake_.console.TypeAfter(10 * 60 * 1000, "x");
    EXPECT_EQ(Run([] {
                while (GetKey() != "x") {
                }
              }),
              -1);
    EXPECT_EQ(fake_.clock.NowMs() - start, 10 * 60 * 1000);
    EXPECT_FALSE(FileExists("test.err"));
    DiscardSession();
  }
}

// A local session on a terminal of 26 rows or more has the status line
// below the screen; without a terminal there is no local view and no line.
TEST_F(DoorKitTest, LocalStatusLine) {
  struct Case {
    bool terminal;
    int rows;
    const char* shown;  // "" when there is none
  };
  const Case cases[] = {
      {true, 30, " Testdoor   SAM SYSOP   999 min left"},
      {true, 24, ""},
      {false, 30, ""},
  };
  for (const Case& c : cases) {
    Platform platform = fake_.platform();
    platform.console_is_terminal = c.terminal;
    platform.console_rows = [rows = c.rows] { return rows; };
    UsePlatform(platform);
    fake_.console.ClearOutput();
    StartAsSysop();
    PrintText(7, 1, "hello");
    const bool has_line = output().find("min left") != std::string::npos;
    EXPECT_EQ(has_line, *c.shown != '\0') << c.rows;
    if (*c.shown) {
      EXPECT_NE(output().find(c.shown), std::string::npos) << output();
      // One wait of 150 seconds for a key: the minutes change within it.
      fake_.console.TypeAfter(150000, "x");
      EXPECT_EQ(ActiveSession()->WaitForKey(-1, "GetKey SUB."), "x");
      EXPECT_NE(output().find(" 998 min left"), std::string::npos);
      EXPECT_NE(output().find(" 997 min left"), std::string::npos);
    }
    DiscardSession();
  }
}

TEST_F(DoorKitTest, InactivityLimitCountsFromTheLastKey) {
  StartInBoardMode("KBTIME=1\r\n");
  const int64_t start = fake_.clock.NowMs();
  fake_.console.TypeAfter(50000, "x");
  fake_.console.TypeAfter(50000, "y");
  EXPECT_EQ(Run([] {
              for (;;) GetKey();
            }),
            3);
  // Two keys 50 s apart, then a full minute without one.
  EXPECT_EQ(fake_.clock.NowMs() - start - 5000, 100000 + 60000);
  EXPECT_EQ(ErrorFile(),
            "Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"
            "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n");
}

TEST_F(DoorKitTest, TimeLimitFromMaxTime) {
  StartInBoardMode("MAXTIME=2\r\n");
  const int64_t start = fake_.clock.NowMs();
  for (int i = 0; i < 5; ++i) fake_.console.TypeAfter(30000, "k");
  EXPECT_EQ(Run([] {
              for (;;) PressAnyKey();
            }),
            3);
  EXPECT_EQ(fake_.clock.NowMs() - start - 5000, 120000);
}

TEST_F(DoorKitTest, ColoursAreSentOnceAndRepeatedOnRequest) {
  StartAsSysop();
  PrintText(ColorAttr(14, 0), 1, "one");
  PrintText(ColorAttr(14, 0), 0, "two");
  PrintText(-1, 0, "three");
  PrintText(-2, 1, "four");
  PrintText(ColorAttr(12, 1), 1, "five");
  EXPECT_EQ(output(), "\x1b[0;1;33;40mone\r\ntwothree\x1b[0;1;33;40mfour\r\n\x1b[0;1;31;44mfive\r\n");
}

TEST_F(DoorKitTest, ColourIsSentAgainAfterAScreenFile) {
  StartAsSysop();
  WriteFile("menu.ans", "\x1b[0;35mmenu\x1b[0m");
  PrintText(ColorAttr(10, 0), 0, "a");
  PrintFile(-2, "menu.ans");
  PrintText(ColorAttr(10, 0), 0, "b");
  EXPECT_EQ(output(), "\x1b[0;1;32;40ma\x1b[0;35mmenu\x1b[0m\x1b[0;1;32;40mb");
}

TEST_F(DoorKitTest, ColorAttr) {
  struct Case {
    int fg, bg, attribute;
  };
  const Case cases[] = {{14, 0, 14}, {10, 0, 10}, {15, 0, 15},  {12, 0, 12},
                        {0, 0, 0},   {7, 1, 23},  {20, 0, 132}, {31, 7, 255}};
  for (const Case& c : cases) EXPECT_EQ(ColorAttr(c.fg, c.bg), c.attribute) << c.fg << "," << c.bg;
}

TEST_F(DoorKitTest, PlainCallerGetsNoEscapeSequences) {
  StartAsSysop();
  ActiveSession()->ansi = false;
  ClearScreen();
  PrintText(ColorAttr(14, 0), 1, "A\x1b[1;31mB");
  WriteFile("menu.asc", "\x1b[2Jplain\nmenu");
  PrintFile(-2, "menu.asc");
  EXPECT_EQ(output(),
            "\x0c"
            "AB\r\nplain\r\nmenu");
}

TEST_F(DoorKitTest, InputLine) {
  struct Case {
    std::string keys;
    int max_length;
    std::string hot_keys;
    std::string result;
  };
  const Case cases[] = {
      {"12\r", 0, "", "12"},
      {"1\b2\r", 0, "", "2"},
      {"\b\b5\r", 0, "", "5"},
      {"\x1b[A3\x1b\x07\r", 0, "", "3"},  // extended keys, Esc and control codes are not taken
      {"123456\r", 3, "", "123"},
      {"q", 0, "QX", "q"},  // a hot key on an empty line returns at once
      {"1q\r", 0, "Q", "1q"},
      {"\r\n7\r", 0, "", ""},  // CR LF is one Enter
  };
  for (const Case& c : cases) {
    StartAsSysop();
    fake_.console.Type(c.keys);
    EXPECT_EQ(InputLine(10, c.max_length, 9876, "", 15, c.hot_keys, "Number? "), c.result) << c.keys;
    DiscardSession();
  }
}

TEST_F(DoorKitTest, InputLineEchoesInItsColoursAndDefaultWidth) {
  StartAsSysop();
  const std::string prompt(70, 'p');  // leaves room for 7 characters
  fake_.console.Type("123456789\r");
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", prompt), "1234567");
  EXPECT_EQ(output(), "\x1b[0;1;32;40m" + prompt + "\x1b[0;1;37;40m1234567\r\n");
}

TEST_F(DoorKitTest, GetKeyWakesForAKeyAtOnceAndReadsExtendedKeysWhole) {
  StartAsSysop();
  fake_.ClearWaits();
  const int64_t start = fake_.clock.NowMs();
  fake_.console.TypeAfter(7000, "7");
  EXPECT_EQ(GetKey(), "7");
  EXPECT_EQ(fake_.clock.NowMs() - start, 7000);  // one sleep, ended by the key
  ASSERT_EQ(fake_.waits().size(), 1u);
  fake_.console.Type("\x1b[A5");
  EXPECT_EQ(GetKey(), kUpArrow);
  EXPECT_EQ(GetKey(), "5");
  fake_.console.Type("\x1b");  // Esc alone, settled once the rest of a sequence has had time
  const int64_t esc = fake_.clock.NowMs();
  EXPECT_EQ(GetKey(), "\x1b");
  EXPECT_EQ(fake_.clock.NowMs() - esc, kEscapeWaitMs);
}

// A local session's limits are both 59 940 seconds (KBTIME= is for board
// callers); the board-mode keyboard limit is held by IdleWaitTest.
TEST_F(DoorKitTest, GetKeyWithNothingWaitingSleepsToTheNextLimit) {
  StartAsSysop("KBTIME=3\r\n");
  fake_.ClearWaits();
  const int64_t start = fake_.clock.NowMs();
  EXPECT_EQ(GetKey(), "");
  EXPECT_EQ(fake_.clock.NowMs() - start, kMaxSecondsLeft * 1000);
  ASSERT_EQ(fake_.waits().size(), 1u);
  EXPECT_EQ(fake_.waits()[0].timeout_ms, kMaxSecondsLeft * 1000);
  EXPECT_EQ(Run([] { GetKey(); }), 3);
}

TEST_F(DoorKitTest, SysopF8EndsWithZero) {
  StartAsSysop();
  fake_.console.Type("\x1b[19~");
  EXPECT_EQ(Run([] {
              for (;;) GetKey();
            }),
            0);
  EXPECT_NE(output().find("Returning to the Wren Valley"), std::string::npos);
  EXPECT_FALSE(FileExists("test.err"));
}

TEST_F(DoorKitTest, PressAnyKeyErasesItsPrompt) {
  StartAsSysop();
  fake_.console.Type("x");
  PressAnyKey();
  EXPECT_EQ(output(), "\x1b[0;37;40mPress any key to continue: \r                           \r");
}

TEST_F(DoorKitTest, PrintFileCutsAndConvertsLineEnds) {
  StartAsSysop();
  std::string sauce(128, ' ');
  sauce.replace(0, 7, "SAUCE00");
  sauce[104] = 0;
  WriteFile("art.ans", "row1\nrow2\r\n\x1a" + sauce);
  WriteFile("jah.ans", "\x1b[0m" + sauce);  // SAUCE without ^Z
  PrintFile(-2, "ART.ANS");
  PrintFile(-2, "jah.ans");
  EXPECT_EQ(output(), "row1\r\nrow2\r\n\x1b[0m");
  fake_.console.ClearOutput();
  PrintFile(2, "art.ans");  // a mode above 0 clears first
  EXPECT_EQ(output(), "\x1b[2J\x1b[Hrow1\r\nrow2\r\n");
}

TEST_F(DoorKitTest, PrintFilePagesInOtherModes) {
  StartAsSysop();
  std::string text;
  for (int i = 1; i <= 25; ++i) text += "l" + std::to_string(i) + "\r\n";
  WriteFile("long.asc", text);
  fake_.console.Type(" ");
  PrintFile(0, "long.asc");
  const size_t prompt = output().find("Press any key to continue: ");
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_LT(output().find("l23\r\n"), prompt);
  EXPECT_GT(output().find("l24\r\n"), prompt);
}

TEST_F(DoorKitTest, MissingDisplayFileIsErrorEight) {
  StartAsSysop();
  EXPECT_EQ(Run([] { PrintFile(-2, "main.ans"); }), 8);
  EXPECT_EQ(ErrorFile(),
            "Error # 8 occured within the PrintFile SUB.\r\n      * main.ans file not found.\r\n"
            "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n");
}

TEST_F(DoorKitTest, InputThatClosesIsCarrierLost) {
  StartAsSysop();
  fake_.console.EndInput();
  EXPECT_EQ(Run([] { PressAnyKey(); }), 7);
  EXPECT_EQ(ErrorFile(),
            "Error # 7 occured within the PressAnyKey SUB.\r\n      * Carrier lost: the input has closed.\r\n"
            "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n");
}

TEST_F(DoorKitTest, PauseReadsNothing) {
  StartAsSysop();
  fake_.console.Type("6");
  const int reads = fake_.console.reads();
  PauseSeconds(15);
  EXPECT_EQ(fake_.clock.slept_ms(), 15000);
  EXPECT_EQ(fake_.console.reads(), reads);
  EXPECT_EQ(GetKey(), "6");
}

TEST_F(DoorKitTest, ExitDoorShowsTheWayBackAndEnds) {
  StartAsSysop();
  EXPECT_EQ(Run([] { ExitDoor(0); }), 0);
  EXPECT_EQ(output(), "\x1b[0;37;40m\r\nReturning to the Wren Valley\r\n");
}

}  // namespace
}  // namespace doorkit
