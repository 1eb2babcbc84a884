// Outside text in the error file, in-process: a caller's name from each drop
// format, a typed name, DOOR.CFG's values and a run-time error's path reach
// the carrier-loss report and the DEBUG report with their control bytes made
// visible, one line per entry, never as a line end or an escape sequence.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/program.h"
#include "doorkit/session/active_session.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "doorkit/testing/printable.h"

namespace doorkit {
namespace {

using testing::MaskStamps;
using testing::PcboardSys;
using testing::Printable;
using testing::TextDropFile;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

// A name as a hostile or broken board might write it into a text drop file:
// a clear-screen, a title set ended by BEL, a backspace, a lone CR that
// would start a forged line on the sysop's terminal, the C1 sequence bytes
// and DEL. A text drop file's line cannot hold an LF.
const std::string kTextName =
    "Pat\x1b[2J\x1b]0;pwned\x07\x08\rError 20 - FAKE LINE\x9b"
    "31m\x9d"
    "0;t\x9c\x7fQuill";
const std::string kTextNameVisible = "Pat^[[2J^[]0;pwned^G^H^MError 20 - FAKE LINE\\x9B31m\\x9D0;t\\x9C^?Quill";

// PCBOARD.SYS's fixed fields can hold a CR LF as well: 25 bytes of name.
const std::string kPcboardName = "X\r\nError 20 - FAKE LINE\x07\x9b";
const std::string kPcboardNameVisible = "X^M^JError 20 - FAKE LINE^G\\x9B";

// The older v12 layout, exactly 128 bytes: the name at 14, logged on and in
// the door at midnight with half an hour allowed.
std::string PcboardSysV12(const std::string& name) {
  std::string bytes(128, '\0');
  bytes.replace(10, 4, "2400");
  bytes.replace(14, 25, std::string(25, ' '));
  bytes.replace(14, name.size(), name);
  bytes.replace(56, 2, "-1");
  bytes.replace(76, 4, std::string("\x00\x00\x61\x8b", 4));  // 1800 seconds allowed, as a BASIC single
  return bytes;
}

struct DropCase {
  const char* file;
  std::string contents;
  std::string where;    // the context line's place
  std::string visible;  // the name as the error file has it
};

// Every drop format that carries a name, for a remote caller on standard
// input and output.
std::vector<DropCase> DropCases() {
  return {
      {"DOOR.SYS", TextDropFile(52, {{1, "COM1:"}, {2, "38400"}, {4, "1"}, {10, kTextName}, {19, "30"}}), "node 1",
       kTextNameVisible},
      {"DOOR.SYS", TextDropFile(6, {{1, kTextName}, {2, "1"}, {3, "38400"}, {4, "30"}, {5, "G"}}),
       "no node in the drop file", kTextNameVisible},  // the 6-line form
      {"DOOR32.SYS", TextDropFile(11, {{1, "0"}, {2, "0"}, {3, "38400"}, {6, kTextName}, {9, "30"}, {11, "2"}}, "\n"),
       "node 2", kTextNameVisible},
      {"DORINFO1.DEF", TextDropFile(12, {{4, "COM1"}, {5, "38400 BAUD,N,8,1"}, {7, kTextName}, {8, "Q"}, {12, "30"}}),
       "node 1", kTextNameVisible + " Q"},
      {"CALLINFO.BBS", TextDropFile(31, {{1, kTextName}, {5, "30"}, {6, "COLOR"}, {28, "REMOTE"}}),
       "no node in the drop file", kTextNameVisible},
      {"CHAIN.TXT", TextDropFile(21, {{2, kTextName}, {16, "1800"}, {20, "38400"}, {21, "1"}}, "\n"),
       "no node in the drop file", kTextNameVisible},
      {"SFDOORS.DAT", TextDropFile(10, {{2, kTextName}, {5, "38400"}, {6, "1"}, {7, "30"}}), "no node in the drop file",
       kTextNameVisible},
      {"TRIBBS.SYS", TextDropFile(12, {{2, kTextName}, {7, "30"}, {10, "1"}, {11, "1"}, {12, "38400"}}),
       "no node in the drop file", kTextNameVisible},
      {"PCBOARD.SYS", PcboardSys(kPcboardName), "no node in the drop file", kPcboardNameVisible},
      {"PCBOARD.SYS", PcboardSysV12(kPcboardName), "no node in the drop file", kPcboardNameVisible},
  };
}

// Whether every line of the log ends in CR LF and no byte a terminal acts
// on is left in it.
bool OnlyWholeVisibleLines(const std::string& log) {
  for (size_t i = 0; i < log.size(); ++i) {
    const auto byte = static_cast<unsigned char>(log[i]);
    if (byte == '\r' && i + 1 < log.size() && log[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x9B && byte <= 0x9D)) return false;
  }
  return log.empty() || log.ends_with("\r\n");
}

class ErrorFileTextTest : public testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    Platform platform = fake_.platform();
    platform.console_is_terminal = false;
    UsePlatform(platform);
  }
  void WriteConfig(const DropCase& c, const std::string& extra = "") {
    WriteFile("test.err", "");
    WriteFile(c.file, c.contents);
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/" + c.file + "\r\n" + extra);
  }
  std::string ErrorFile() const { return ReadFile("test.err"); }
};

TEST_F(ErrorFileTextTest, CarrierLossReportNamesTheCallerOnOneVisibleLine) {
  for (const DropCase& c : DropCases()) {
    const std::string label = std::string(c.file) + " " + Printable(c.contents.substr(0, 40));
    WriteConfig(c);
    DoorInit("DOOR.CFG");
    ASSERT_FALSE(ActiveSession()->local) << label;
    fake_.console.EndInput();
    EXPECT_EQ(Run([] { GetKey(); }), 7) << label;
    EXPECT_EQ(MaskStamps(ErrorFile()),
              "Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: the input has closed.\r\n"
              "  At MM-DD-YYYY HH:MM:SS, " +
                  c.where + ", caller " + c.visible + "\r\n")
        << label << "\n"
        << Printable(ErrorFile());
    DiscardSession();
  }
}

TEST_F(ErrorFileTextTest, DebugReportQuotesTheDropFilesNameVisibly) {
  for (const DropCase& c : DropCases()) {
    const std::string label = std::string(c.file) + " " + Printable(c.contents.substr(0, 40));
    WriteConfig(c);
    EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7) << label;
    const std::string log = ErrorFile();
    EXPECT_TRUE(OnlyWholeVisibleLines(log)) << label << "\n" << Printable(log);
    EXPECT_NE(log.find("  From the file ... name \"" + c.visible + "\", "), std::string::npos) << label << "\n"
                                                                                               << Printable(log);
    EXPECT_EQ(log.find("\r\nError 20"), std::string::npos) << label;  // no forged line
    DiscardSession();
  }
}

// DOOR.CFG's lines cannot hold a line end, but any other control byte; the
// report quotes its values, its kept lines and the drop file's path.
TEST_F(ErrorFileTextTest, DebugReportQuotesTheConfigurationVisibly) {
  WriteFile("test.err", "");
  WriteFile("door.cfg", "BBSNAME=Wren\x1b[5mValley\x07\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=" + dir() +
                            "/no\x1b[Hdrop\x9b.sys\r\nOTHER=\x9d"
                            "0;t\x9c\r\n");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ErrorFile();
  EXPECT_TRUE(OnlyWholeVisibleLines(log)) << Printable(log);
  for (const std::string& line : {
           std::string("  BBSNAME= ........ \"Wren^[[5mValley^G\"\r\n"),
           "  DOORFILE= ....... \"" + dir() + "/no^[[Hdrop\\x9B.sys\"\r\n",
           "  Drop file ....... " + dir() + "/no^[[Hdrop\\x9B.sys (not found)\r\n",
           std::string("    OTHER=\\x9D0;t\\x9C\r\n"),
       }) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << Printable(log);
  }
}

// The local name question takes CP437's high half as typed, 0x9B to 0x9D
// too.
TEST_F(ErrorFileTextTest, ATypedNameIsVisibleInTheReport) {
  WriteFile("test.err", "");
  WriteFile("door.cfg", kConfig);
  fake_.console.Type(
      "\x80"
      "a\x9b"
      "2J\r");
  DoorInit("LOCAL");
  fake_.console.EndInput();
  EXPECT_EQ(Run([] { GetKey(); }), 7);
  const std::string log = MaskStamps(ErrorFile());
  EXPECT_TRUE(
      log.ends_with("  At MM-DD-YYYY HH:MM:SS, local session, caller \x80"
                    "a\\x9B2J\r\n"))
      << Printable(log);
}

// A board file's path, taken from DOOR.CFG, quoted in a run-time error.
TEST_F(ErrorFileTextTest, RunTimeErrorMessageIsOneVisibleLine) {
  WriteFile("door.cfg", kConfig);
  fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
  UsePlatform(fake_.platform());
  EXPECT_EQ(
      RunProgram([] {
        DoorInit("NONE");
        throw std::runtime_error("UsersOpenRead: cannot open /bbs/\x1b[2J\r\nError 3 - x/USERS.DAT: No such file");
      }),
      kRunTimeErrorExitCode);
  EXPECT_EQ(ReadFile("test.err"),
            "Error 20 - UsersOpenRead: cannot open /bbs/^[[2J^M^JError 3 - x/USERS.DAT: No such file. 01-31-1996 "
            "23:59:59\r\n");
  EXPECT_EQ(fake_.sysop_messages.output(),
            "Testdoor: UsersOpenRead: cannot open /bbs/^[[2J^M^JError 3 - x/USERS.DAT: No such file\n");
}

}  // namespace
}  // namespace doorkit
