/*
 * Runs the configuration lint and the terminal value check over short configuration texts and
 * compares what they report with what is expected. Two tables drive a loop each; the other tests
 * cover what a table row cannot, such as two warnings from one text, a real file on disk or
 * another list of program keys. The lint takes the raw text, while the terminal value check gets
 * the kit settings ParseDoorConfig makes of it. The tests share only constant tables, so they can
 * run in any order.
 */
#include "doorkit/config_lint.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

// A program's own keys, as the doors give theirs.
constexpr std::string_view kProgramKeys[] = {"MAINNODE", "THISNODE"};

// One text and its first warning; further warnings go unchecked here. Lines count from 1, which
// leaves 0 free to mean silence, and then key and reason_holds are not read.
struct NearMissCase {
  const char* file;
  int line_number;  // of the first warning; 0: no warning
  const char* key;
  const char* reason_holds;
};

// The slip rows depend on the length of the known key: IRQ4 is one step from IRQ, whose three
// letters allow one, and DORFILE is one step from DOORFILE, whose eight letters allow two.
const NearMissCase kNearMisses[] = {
    // Kit keys the kit does not take.
    {"  DOORFILE=/bbs/node1/DOOR.SYS\r\n", 1, "DOORFILE", "indented"},
    {"\tKBTIME=5\r\n", 1, "KBTIME", "indented"},
    {"doorfile=/bbs/node1/DOOR.SYS\r\n", 1, "DOORFILE", "not in capitals"},
    {"doorfile=/x\r\n", 1, "DOORFILE", "runs as a local one"},
    {"  DoorFile = /x\r\n", 1, "DOORFILE", "indented and not in capitals"},
    {"DOORFLIE=/bbs/node1/DOOR.SYS\r\n", 1, "DOORFILE", "\"DOORFLIE=\" is no key"},
    {"DORFILE=/x\r\n", 1, "DOORFILE", "the kit's key is DOORFILE="},
    {"SYSOP=Sam\r\n", 1, "SYSOPF", "no key"},
    {"MAXTIMES=30\r\n", 1, "MAXTIME", "no key"},
    {"IRQ4=4\r\n", 1, "IRQ", "no key"},
    {"DOORFILE=\"/bbs/node1/DOOR.SYS\"\r\n", 1, "DOORFILE", "in quotes"},
    // The doors' keys, read anywhere in a line and in any case.
    {"MAINNODE=\"/bbs\"\r\n", 1, "MAINNODE", "in quotes"},
    {"MAINNODE='/bbs'\r\n", 1, "MAINNODE", "in quotes"},
    {"MAINODE=/bbs\r\n", 1, "MAINNODE", "the doors look for MAINNODE="},
    {"THISNOD=/bbs/node1\r\n", 1, "THISNODE", "the doors look for THISNODE="},
    {"OLDMAINNODE=/old\r\nMAINNODE=/new\r\n", 1, "MAINNODE", "part of \"OLDMAINNODE=\""},
    {"MAINNODE=/a\r\nMAINNODE=/b\r\n", 2, "MAINNODE", "the one on line 1"},
    {"THISNODE=/bbs/node1 \r\n", 1, "THISNODE", "ends in blanks"},
    // Lines the kit and the doors read as meant.
    {"DOORFILE=/bbs/node1/DOOR.SYS\r\n", 0, "", ""},
    {"COMPORT=H3F8\r\nCOMPORT=2\r\n", 0, "", ""},
    {"DOORFILE = /x\r\n", 0, "", ""},  // blanks next to "=" go before the key is tested
    {"mainnode=/bbs\r\n  thisnode = /bbs/node1\r\n", 0, "", ""},
    {"A comment line without the sign\r\nBBSNAME=Wren Valley\r\n", 0, "", ""},
    {"LOGFILE=/var/log/door.log\r\nNODE=1\r\n", 0, "", ""},  // another program's keys
};

TEST(ConfigLint, FindsNearMissesOfKitAndDoorKeys) {
  for (const NearMissCase& c : kNearMisses) {
    SCOPED_TRACE(c.file);
    const std::vector<ConfigWarning> warnings = FindConfigNearMisses(c.file, kProgramKeys);
    if (c.line_number == 0) {
      // The message is built only when the check fails, so front() is never called on an empty
      // vector.
      EXPECT_TRUE(warnings.empty()) << DescribeConfigWarning(warnings.front());
      continue;
    }
    // ASSERT leaves the whole test at once, which keeps warnings[0] below from reading an empty
    // vector.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].line_number, c.line_number);
    EXPECT_EQ(warnings[0].key, c.key);
    EXPECT_NE(warnings[0].reason.find(c.reason_holds), std::string::npos) << warnings[0].reason;
  }
}

TEST(ConfigLint, ALineBeforeTheDoorKeyHidesItAndTheKeyItselfIsThenIgnored) {
  const std::vector<ConfigWarning> warnings =
      FindConfigNearMisses("OLDMAINNODE=/old\r\nMAINNODE=/new\r\n", kProgramKeys);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1].line_number, 2);
  EXPECT_NE(warnings[1].reason.find("a second MAINNODE= line"), std::string::npos);
}

TEST(ConfigLint, CountsEveryLineAndNamesItInTheDescription) {
  const std::vector<ConfigWarning> warnings =
      FindConfigNearMisses("Comment\r\n\r\nBBSNAME=Wren\nkbtime=5\r  DOORFILE=/bbs/DOOR.SYS\r\n", kProgramKeys);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line_number, 4);
  EXPECT_EQ(warnings[1].line_number, 5);
  // The first 34 characters run through the colon after the quoted line, so the reason's wording
  // can change freely; the two leading blanks must survive.
  EXPECT_EQ(DescribeConfigWarning(warnings[1]).substr(0, 34), "line 5 \"  DOORFILE=/bbs/DOOR.SYS\":");
}

// A new key or rule that flags a line of the sample file fails here, so the two have to change
// together.
TEST(ConfigLint, TheSampleConfigurationIsClean) {
  std::string text;
  FILE* file = std::fopen(DOORS_SOURCE_DIR "/examples/door/DOOR.CFG", "rb");
  ASSERT_NE(file, nullptr);
  char buffer[4096];
  // A zero count ends the loop, and appending just n bytes keeps leftovers of the previous block
  // out of the text.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  EXPECT_TRUE(FindConfigNearMisses(text, kProgramKeys).empty());
}

// LOGFLIE is now a slip of a program key, while MAINODE goes unreported because MAINNODE is not in
// this list.
TEST(ConfigLint, OtherProgramKeysCanBeGiven) {
  constexpr std::string_view keys[] = {"LOGFILE"};
  const std::vector<ConfigWarning> warnings = FindConfigNearMisses("LOGFLIE=/x\r\nMAINODE=/y\r\n", keys);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].key, "LOGFILE");
}

// Expected strings follow the order TELNET, CHARSET, COMMTYPE0, whatever the order in the text. An
// empty TELNET= is still reported, with two blanks where its value would be.
struct TerminalValueCase {
  const char* file;
  std::vector<std::string> unknown;  // "KEY value used", in order
};

// Only values the kit reads differently from what is written are named.
const TerminalValueCase kTerminalValues[] = {
    {"", {}},
    {"TELNET=YES\r\nCHARSET=CP437\r\n", {}},
    {"TELNET=no\r\nCHARSET=utf8\r\n", {}},
    {"TELNET= N \r\nCHARSET= UTF-8\r\n", {}},
    {"TELNET=maybe\r\n", {"TELNET maybe YES"}},
    {"TELNET=\r\n", {"TELNET  YES"}},
    {"CHARSET=latin1\r\n", {"CHARSET latin1 CP437"}},
    {"CHARSET=UTF-16\r\nTELNET=OFF\r\n", {"TELNET OFF YES", "CHARSET UTF-16 CP437"}},
    {"COMMTYPE0=socket\r\nCOMMTYPE0=STDIO\r\n", {}},
    {"COMMTYPE0 = Stdio \r\n", {}},
    {"COMMTYPE0=SOCK\r\nTELNET=maybe\r\n", {"TELNET maybe YES", "COMMTYPE0 SOCK STDIO"}},
};

TEST(ConfigLint, NamesTerminalValuesTheKitDoesNotKnow) {
  for (const TerminalValueCase& c : kTerminalValues) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> found;
    for (const UnknownTerminalValue& unknown : FindUnknownTerminalValues(ParseDoorConfig(c.file).kit)) {
      found.push_back(unknown.key + " " + unknown.value + " " + unknown.used);
      EXPECT_EQ(unknown.choices.size(), 2u);
      EXPECT_FALSE(unknown.meaning.empty());
    }
    // Comparing whole vectors also catches surplus, missing or reordered reports.
    EXPECT_EQ(found, c.unknown);
  }
}

}  // namespace
}  // namespace doorkit
