// GetCallerInfo in-process: what each drop file gives, a local session, the
// time counting down and the caller's window from the line and the board.
#include "doorkit/caller_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "doorkit/door_kit.h"
#include "doorkit/os/platform.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"

namespace doorkit {
namespace {

using namespace std::string_literals;
using testing::FakeLineOpener;
using testing::TextDropFile;

// Starts real door sessions on a faked platform and checks what GetCallerInfo then reports. Start
// writes a drop file and a door.cfg that names it, puts the fake line in place and runs DoorInit;
// the two builders fill in just the drop file lines a test cares about. Sessions started with NONE
// skip the drop file and show the kit's local values. Tests that start more than one session end
// each before the next.
constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

class CallerInfoTest : public testing::KitFixture {
 protected:
  // The platform and both files must be in place before DoorInit, which reads the settings and
  // opens the line. The text in extra follows the shared settings, so a case can add a key such as
  // MAXTIME=.
  void Start(const std::string& drop_name, const std::string& drop, const std::string& extra = "") {
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    lines_->AddSocket(4);
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    UsePlatform(platform);
    WriteFile(drop_name, drop);
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/" + drop_name + "\r\n" + extra);
    DoorInit("DOOR.CFG");
  }

  // The platform holds a plain pointer to this opener, and another Start frees it, so the session
  // using it has to end first.
  std::unique_ptr<FakeLineOpener> lines_;
};

std::string DoorSys(const std::string& graphics) {
  return TextDropFile(52, {{1, "COM1:"}, {2, "38400"}, {10, "Pat Quill"}, {19, "30"}, {20, graphics}, {36, "pq"}});
}

std::string Door32Sys(int comm_type, int emulation) {
  return TextDropFile(11, {{1, std::to_string(comm_type)},
                           {2, "4"},
                           {3, "38400"},
                           {4, "Test BBS"},
                           {5, "1"},
                           {6, "Pat Quill"},
                           {7, "Quill"},
                           {8, "100"},
                           {9, "20"},
                           {10, std::to_string(emulation)},
                           {11, "3"}});
}

TEST_F(CallerInfoTest, WhatTheDropFileGives) {
  struct Case {
    const char* what;
    const char* drop_name;
    std::string drop;
    std::string extra;
    // The cases fill this by position, so their values must follow the member order of CallerInfo.
    CallerInfo info;
    const char* drop_file;  // the end of the path the kit found
  };
  // MAXTIME=10 cuts the 30 minutes of DOOR.SYS to 600 seconds, and the 9 at the end of
  // DORINFO1.DEF gives 540.
  const Case cases[] = {
      {"DOOR.SYS, ANSI",
       "DOOR.SYS",
       DoorSys("GR"),
       "",
       {"Pat Quill", "pq", std::nullopt, 1800, true, false, 25, 80, CallerCharset::kCp437},
       "/DOOR.SYS"},
      {"DOOR.SYS, plain, MAXTIME=",
       "DOOR.SYS",
       DoorSys("NG"),
       "MAXTIME=10\r\n",
       {"Pat Quill", "pq", std::nullopt, 600, false, false, 25, 80, CallerCharset::kCp437},
       "/DOOR.SYS"},
      {"DOOR32.SYS on standard I/O, node 3, UTF-8",
       "door32.sys",
       Door32Sys(0, 1),
       "CHARSET=UTF-8\r\n",
       {"Pat Quill", "Quill", 3, 1200, true, false, 25, 80, CallerCharset::kUtf8},
       "/door32.sys"},
      {"DORINFO1.DEF has no alias",
       "DORINFO1.DEF",
       "B\r\nS\r\nL\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nPAT\r\nQUILL\r\nX\r\n2\r\n20\r\n9\r\n",
       "",
       {"PAT QUILL", "", 1, 540, true, false, 25, 80, CallerCharset::kCp437},
       "/DORINFO1.DEF"},
      {"DOOR.SYS on COM0 is the sysop",
       "DOOR.SYS",
       TextDropFile(52, {{1, "COM0:"}, {10, "Sam Sysop"}, {19, "45"}, {20, "GR"}}),
       "",
       {"Sam Sysop", "", std::nullopt, 2700, true, true, 25, 80, CallerCharset::kCp437},
       "/DOOR.SYS"},
  };
  for (const Case& c : cases) {
    Start(c.drop_name, c.drop, c.extra);
    const CallerInfo info = GetCallerInfo();
    EXPECT_EQ(info.name, c.info.name) << c.what;
    EXPECT_EQ(info.alias, c.info.alias) << c.what;
    EXPECT_EQ(info.node, c.info.node) << c.what;
    EXPECT_EQ(info.seconds_left, c.info.seconds_left) << c.what;
    EXPECT_EQ(info.ansi, c.info.ansi) << c.what;
    EXPECT_EQ(info.local, c.info.local) << c.what;
    EXPECT_EQ(info.rows, c.info.rows) << c.what;
    EXPECT_EQ(info.columns, c.info.columns) << c.what;
    EXPECT_EQ(info.charset, c.info.charset) << c.what;
    // The file the caller came from, as the kit found it.
    EXPECT_TRUE(info.drop_file.starts_with('/') && info.drop_file.ends_with(c.drop_file))
        << c.what << ": " << info.drop_file;
    EndSession();
  }
}

TEST_F(CallerInfoTest, ALocalSessionIsTheSysopWithTheKitsTime) {
  WriteFile("door.cfg", std::string(kConfig) + "CHARSET=UTF-8\r\n");
  DoorInit("NONE");
  const CallerInfo info = GetCallerInfo();
  // The name is joined from SYSOPF= and SYSOPL= and put in capitals, unlike a name from DOOR.SYS,
  // which keeps its spelling.
  EXPECT_EQ(info.name, "SAM SYSOP");
  EXPECT_TRUE(info.local);
  EXPECT_EQ(info.drop_file, "");
  EXPECT_EQ(info.node, std::nullopt);
  // This is 999 minutes: 999 * 60 = 59940.
  EXPECT_EQ(info.seconds_left, 59940);
  EXPECT_TRUE(info.ansi);
  EXPECT_TRUE(info.local);
  EXPECT_EQ(info.rows, 25);
  EXPECT_EQ(info.columns, 80);
  EXPECT_EQ(info.charset, CallerCharset::kCp437);  // CHARSET= is for a caller's line
}

TEST_F(CallerInfoTest, TheTimeLeftCountsDown) {
  Start("DOOR.SYS", DoorSys("GR"));
  PauseSeconds(90);
  EXPECT_EQ(GetCallerInfo().seconds_left, 1800 - 90);
}

TEST_F(CallerInfoTest, TheWindowFromTheLineOrTheBoard) {
  struct Case {
    const char* what;
    std::string lines;  // LINES and COLUMNS from the board, when set
    std::string columns;
    // Telnet sends the width before the height, each in two bytes: 0x0064 is 100 columns and
    // 0x001e is 30 rows. The s suffix keeps the zero bytes, which would otherwise end the string
    // early.
    std::string naws;  // the client's window size, before a key
    int rows;
    int cols;
  };
  const Case cases[] = {
      {"nothing says", "", "", "", 25, 80},
      {"the board's LINES and COLUMNS", "40", "132", "", 40, 132},
      {"NAWS goes first", "40", "132", "\xff\xfa\x1f\x00\x64\x00\x1e\xff\xf0"s, 30, 100},
  };
  for (const Case& c : cases) {
    // The board's window is read from the environment while DoorInit connects the caller, so the
    // variables are set or removed before Start.
    if (c.lines.empty()) {
      fake_.UnsetEnvironment("LINES");
      fake_.UnsetEnvironment("COLUMNS");
    } else {
      fake_.SetEnvironment("LINES", c.lines);
      fake_.SetEnvironment("COLUMNS", c.columns);
    }
    Start("door32.sys", Door32Sys(2, 1));
    lines_->line().caller().Type(c.naws + "x");
    // Reading the key makes the line work through the window bytes ahead of it, so the size is
    // known by the next call and none of those bytes arrives as a key.
    EXPECT_EQ(GetKey(), "x") << c.what;
    const CallerInfo info = GetCallerInfo();
    EXPECT_EQ(info.rows, c.rows) << c.what;
    EXPECT_EQ(info.columns, c.cols) << c.what;
    EndSession();
  }
}

TEST_F(CallerInfoTest, TheDropFilesFactsAndWhereTheyCameFrom) {
  Start("door32.sys", Door32Sys(2, 3));
  const CallerInfo info = GetCallerInfo();
  EXPECT_EQ(info.security_level, 100);
  EXPECT_EQ(info.user_number, 1);
  EXPECT_EQ(info.board_software, "Test BBS");
  EXPECT_EQ(info.emulation, Emulation::kRip);
  EXPECT_EQ(info.drop_file, dir() + "/door32.sys");
  EXPECT_EQ(info.drop_format, DropFormat::kDoor32Sys);
  EndSession();

  // A local session has read no drop file.
  WriteFile("door.cfg", kConfig);
  DoorInit("NONE");
  // Nothing from the DOOR32.SYS session before it may show up here, so the optional facts must be
  // empty again.
  const CallerInfo local = GetCallerInfo();
  EXPECT_EQ(local.drop_file, "");
  EXPECT_EQ(local.drop_format, std::nullopt);
  EXPECT_EQ(local.security_level, std::nullopt);
  EXPECT_EQ(local.emulation, std::nullopt);
}

}  // namespace
}  // namespace doorkit
