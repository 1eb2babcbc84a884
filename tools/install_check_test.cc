// wrnboard check on the sample installation and on broken copies of it, run
// as a sysop runs it: the real program, in or given the door's directory.
#include "tools/install_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "doorcommon/door_files.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/missing_program.h"
#include "tools/testing/program_run.h"

namespace boardtools {
namespace {

using testing::LastLine;
using testing::RunShellCommand;

// Compared with the whole last line, so it must match the program's wording to the letter. It is
// expected after notes too, since a note alone makes nothing fail.
constexpr const char* kAllIsWell = "All is well: nothing here would make a door fail.";

// A file of the door's directory, relative to the test's root.
std::string InDoor(std::string_view name) { return "door/" + std::string(name); }

// The members below are public, and Read is made public again, because the tables' lambdas are no
// members of the class and reach an installation only through a const reference to it. The helpers
// can be const as they change files on disk, not the object.
class InstallCheckTest : public doorcommon::testing::SampleInstallationTest {
 public:
  // For the tables of broken installations below.
  testing::ProgramRun Check(const std::string& arguments = "") const {
    // The arguments go to the shell unquoted, so DoorDir() + " DOOR.CFG" arrives as two words and
    // "" as none. The cd comes first so that a check without a directory looks at the door's; &&
    // keeps it from running elsewhere if the cd fails. 2>&1 puts error messages into the same
    // output, which the usage-error test at the end relies on. DOORS_BIN_DIR has to be a string
    // literal, as it is joined to its neighbours at compile time.
    return RunShellCommand("cd '" + DoorDir() + "' && '" DOORS_BIN_DIR "/wrnboard' check " + arguments + " 2>&1");
  }

  // Names are relative to the test's root, not the door's directory, so board files are reached as
  // "board/..." and door files as "door/...". Path("") gives the root itself with a slash after
  // it, which the permission cases use.
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  using SampleInstallationTest::Read;

  void Write(const std::string& relative, const std::string& bytes) const {
    // Replaces the whole file, or makes it when its directory exists; a stream makes no
    // directories. Binary mode keeps CR LF, NUL and byte-order marks as given. The unnamed stream
    // is closed at the end of the statement, so the bytes are on file before the check starts.
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }

  void Append(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary | std::ios::app) << bytes;
  }

  // The configuration with one line's value replaced.
  void SetConfig(const std::string& from, const std::string& to) const {
    // Read, change and write back the whole text, so changes made earlier by Append or another
    // SetConfig are kept.
    std::string text = Read("door/DOOR.CFG");
    const size_t at = text.find(from);
    // ASSERT_NE leaves only this function. The test is marked failed, but the case goes on with
    // the configuration as it was, so look for this failure first when a finding does not appear.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    Write("door/DOOR.CFG", text);
  }

  // The sizes in the table are worked out from the sample's 6 users. USERS.DAT at 6143 bytes is
  // one short of 6 records of 1024. USERS.SPM at 6 * 13 = 78 bytes divides evenly by 6 users, but
  // gives rows of 13 bytes where 5 conferences need 65. resize_file throws if the file does not
  // exist.
  void Cut(const std::string& relative, std::uintmax_t size) const {
    std::filesystem::resize_file(Path(relative), size);
  }
};

// The baseline for the tables below: a finding there can be put down to the one thing a case
// changed only if the untouched sample yields no problem.
TEST_F(InstallCheckTest, TheSampleInstallationIsWell) {
  // Four ways to name the same installation: the current directory by default, as ".", by its
  // path, and by its path with the configuration file. All must give the same verdict.
  for (const std::string& arguments : {std::string(""), std::string("."), DoorDir(), DoorDir() + " DOOR.CFG"}) {
    SCOPED_TRACE(arguments);
    const testing::ProgramRun run = Check(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(LastLine(run.out), kAllIsWell) << run.out;
    // Asked for on its own, so that a problem line cannot slip through beside a last line and an
    // exit code that say all is well.
    EXPECT_EQ(run.out.find("problem:"), std::string::npos) << run.out;
    // Without a drop file the doors run locally; the sysop learns so.
    EXPECT_NE(run.out.find("note: no DOORFILE= line"), std::string::npos) << run.out;
  }
  // The check runs the doors' installation checks but must not leave an error file behind as a
  // door would; a sysop would take it for a failed session.
  EXPECT_FALSE(std::filesystem::exists(Path("door/wrnfd.err")));
}

// One row breaks a fresh copy of the sample and lists texts from the finding. The function runs
// inside the test, not when the table is built, so it may use the paths of the installation set up
// for it.
struct BrokenCase {
  const char* name;
  std::function<void(const InstallCheckTest&)> breaks;
  std::vector<std::string> named;  // in the output, in this order
};

// Each breaks one thing, and the check names it with what to do.
const BrokenCase kBroken[] = {
    {"MAINNODE at MWORK",
     [](const InstallCheckTest& t) { t.SetConfig("MAINNODE=../board/main", "MAINNODE=../board/main/MWORK"); },
     {"problem: MAINNODE \"../board/main/MWORK\" points at the MWORK directory itself", "set MAINNODE=../board/main"}},
    {"MAINNODE without MWORK",
     [](const InstallCheckTest& t) { t.SetConfig("MAINNODE=../board/main", "MAINNODE=../board"); },
     {"problem: MAINNODE \"../board\" holds no MWORK directory"}},
    {"MAINNODE missing",
     [](const InstallCheckTest& t) { t.SetConfig("MAINNODE=../board/main", "MAINNODE=../nowhere"); },
     {"problem: MAINNODE \"../nowhere\" is no directory (wrnfd error 6, wrnms error 3)"}},
    {"MAINNODE quoted",
     [](const InstallCheckTest& t) { t.SetConfig("MAINNODE=../board/main", "MAINNODE=\"../board/main\""); },
     {"problem: DOOR.CFG line 17 \"MAINNODE=\"../board/main\"\": the value is in quotes",
      "(wrnfd error 6, wrnms error 3)"}},
    {"THISNODE unset",
     [](const InstallCheckTest& t) { t.SetConfig("THISNODE=../board/node1", "this node is not set"); },
     {"problem: THISNODE= is not set (wrnfd error 7, wrnms error 4): add a line THISNODE="}},
    {"main.asc missing",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path(InDoor(doorcommon::kMainScreen.plain))); },
     {"problem: main.asc is missing (wrnfd error 4): put it in the door's directory"}},
    {"exclude.sec missing",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path(InDoor(doorcommon::kExcludedLevelsFile))); },
     {"problem: exclude.sec is missing (wrnfd error 8, wrnms error 5)"}},
    {"exclude.usr a link to /dev/null",
     [](const InstallCheckTest& t) {
       // The file has to go first, because a link cannot be made under a name in use. The link
       // still exists and opens, and reads as an empty list, so testing for presence or reading it
       // would not show the slip; the type of what it leads to does.
       std::filesystem::remove(t.Path(InDoor(doorcommon::kExcludedNamesFile)));
       std::filesystem::create_symlink("/dev/null", t.Path(InDoor(doorcommon::kExcludedNamesFile)));
     },
     {"problem: exclude.usr is a character device, not a file (wrnfd error 9, wrnms error 6): put the file itself"}},
    {"main.ans a directory",
     [](const InstallCheckTest& t) {
       // The directory takes the file's name, so the file is removed first. The name then still
       // exists, and the finding must say what it is rather than call it missing.
       std::filesystem::remove(t.Path(InDoor(doorcommon::kMainScreen.ansi)));
       std::filesystem::create_directory(t.Path(InDoor(doorcommon::kMainScreen.ansi)));
     },
     {"problem: main.ans is a directory, not a file (wrnfd error 3)"}},
    {"exclude.sec saved as UTF-16",
     [](const InstallCheckTest& t) {
       // The length is given because the bytes hold NULs; without it the string would stop after
       // three bytes. The ten are FF FE, then 2, 0, CR and LF with a NUL after each. The literal
       // is split because \xFE followed by 2 would be read as one longer hex escape, and \0
       // followed by 0 as the octal escape \00.
       std::ofstream(t.Path(InDoor(doorcommon::kExcludedLevelsFile)), std::ios::binary) << std::string(
           "\xFF\xFE"
           "2\0"
           "0\0\r\0\n\0",
           10);
     },
     {"problem: exclude.sec is saved as UTF-16 (\"Unicode\"), so none of its lines matches a caller (exit code 20)"}},
    {"DOOR.CFG saved as UTF-16",
     [](const InstallCheckTest& t) {
       // Six bytes stand for the whole file: the mark FF FE and two letters, each with its NUL.
       // The length is again given for the NULs. No setting is left in the file, yet the finding
       // expected is about the encoding.
       std::ofstream(t.Path("door/DOOR.CFG"), std::ios::binary) << std::string(
           "\xFF\xFE"
           "M\0"
           "A\0",
           6);
     },
     {"problem: DOOR.CFG is saved as UTF-16 (\"Unicode\"; it opens with the bytes FF FE), so neither the "
      "kit nor the doors read a line of it and a door ends with kit error 16 at its start"}},
    {"help file missing",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path("door/wrnms.hlp")); },
     {"problem: wrnms.hlp is missing (kit error 5 when wrnms is started with ?)"}},
    {"DOORFLIE=",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFLIE=/bbs/node1/DOOR.SYS\r\n"); },
     {"problem: DOOR.CFG line 26 \"DOORFLIE=/bbs/node1/DOOR.SYS\": \"DOORFLIE=\" is no key: the kit's key is "
      "DOORFILE=",
      "a board session runs as a local one"}},
    {"indented DOORFILE=",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "  DOORFILE=../board/node1/DOOR.SYS\r\n"); },
     {"problem: DOOR.CFG line 26 \"  DOORFILE=../board/node1/DOOR.SYS\": indented"}},
    {"KBTIME without a number",
     [](const InstallCheckTest& t) { t.SetConfig("KBTIME=5", "KBTIME=five"); },
     {"problem: DOOR.CFG KBTIME=\"five\" holds no number"}},
    {"TELNET= neither YES nor NO",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "TELNET=maybe\r\n"); },
     {"problem: DOOR.CFG TELNET=\"maybe\" is neither YES nor NO, so the kit uses YES (a socket the board hands over "
      "is taken to carry telnet): write TELNET=YES or TELNET=NO"}},
    {"TELNET= empty",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "TELNET=\r\n"); },
     {"problem: DOOR.CFG TELNET=\"\" is neither YES nor NO, so the kit uses YES"}},
    {"CHARSET= neither CP437 nor UTF-8",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "CHARSET=latin1\r\n"); },
     {"problem: DOOR.CFG CHARSET=\"latin1\" is neither CP437 nor UTF-8, so the kit uses CP437 (the caller's "
      "terminal is taken to speak CP437): write CHARSET=CP437 or CHARSET=UTF-8"}},
    {"THISNODE without DOORS.TMP",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path("board/node1/NWORK/DOORS.TMP")); },
     {"problem: ../board/node1/NWORK/DOORS.TMP is missing (wrnfd error 14"}},
    {"THISNODE without NWORK",
     [](const InstallCheckTest& t) { std::filesystem::remove_all(t.Path("board/node1/NWORK")); },
     {"problem: THISNODE \"../board/node1\" holds no NWORK directory"}},
    {"a board file missing",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path("board/main/MWORK/MCONF.DAT")); },
     {"problem: ../board/main/MWORK/MCONF.DAT is missing: the doors would create it empty"}},
    {"a board file cut short",
     [](const InstallCheckTest& t) { t.Cut("board/main/MWORK/USERS.DAT", 6143); },
     {"problem: ../board/main/MWORK/USERS.DAT is 6143 bytes, not a whole number of 1024-byte records"}},
    {"a board file that is a directory",
     [](const InstallCheckTest& t) {
       // Opening a directory for writing fails with "Is a directory" for the superuser too, so
       // this case needs no particular user.
       std::filesystem::remove(t.Path("board/main/MWORK/FAREA.DAT"));
       std::filesystem::create_directory(t.Path("board/main/MWORK/FAREA.DAT"));
     },
     {"problem: ../board/main/MWORK/FAREA.DAT cannot be opened: Is a directory (exit code 20)"}},
    {"an access matrix too narrow",
     [](const InstallCheckTest& t) { t.Cut("board/main/MWORK/USERS.SPM", 6 * 13); },
     {"problem: ../board/main/MWORK/USERS.SPM is 78 bytes, which does not fit 6 users (USERS.DAT) with rows of 65 "
      "bytes for 5 conferences"}},
    {"an access matrix with a partial row",
     [](const InstallCheckTest& t) { t.Cut("board/main/MWORK/USERS.SPF", 35); },
     {"problem: ../board/main/MWORK/USERS.SPF is 35 bytes"}},
    {"an empty screen",
     [](const InstallCheckTest& t) { t.Write("door/baduser.ans", "\x1a"); },
     {"problem: baduser.ans is empty, so the caller would see a blank screen"}},
    {"the drop file's directory missing, and the one above it",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../nowhere/node9/DOOR.SYS\r\n"); },
     {"problem: DOORFILE \"../nowhere/node9/DOOR.SYS\": its directory ../nowhere/node9 does not exist, nor "
      "../nowhere above it"}},
    {"no configuration file",
     [](const InstallCheckTest& t) { std::filesystem::remove(t.Path("door/DOOR.CFG")); },
     {"problem: no *.cfg file is here (kit error 4 when a door starts)",
      "problem: MAINNODE= is not set (wrnfd error 6, wrnms error 3)"}},
};

// Gives the directory as an argument, where the test of the notes runs the check without one, so
// both ways in are used across many findings.
TEST_F(InstallCheckTest, EachBrokenInstallationIsNamedAndFails) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once, and each row needs an unbroken installation.
    // Without this pair the damage would pile up from row to row and a later finding could come
    // from an earlier case. The framework's own TearDown then clears up after the last row.
    TearDown();
    SetUp();
    c.breaks(*this);
    const testing::ProgramRun run = Check(DoorDir());
    EXPECT_EQ(run.exit_code, 1) << run.out;
    size_t from = 0;
    for (const std::string& text : c.named) {
      // Searching from the last match is what enforces the order of the texts, so a remedy printed
      // before its finding does not count.
      const size_t at = run.out.find(text, from);
      EXPECT_NE(at, std::string::npos) << text << "\nin\n" << run.out;
      // The next search starts at the beginning of the text found, not behind it, so two texts of
      // a row may overlap. A text not found leaves the position as it was, and the rest are still
      // looked for and reported.
      if (at != std::string::npos) from = at;
    }
    // Only the middle of the line is compared, as the count before it varies between "1 problem"
    // and "4 problems" and a case may cause more than one.
    EXPECT_NE(LastLine(run.out).find(": a door would fail here"), std::string::npos) << run.out;
  }
}

// Four independent breaks, in the configuration, a screen and both board directories. The check
// must go on after the first problem, where a door would stop.
TEST_F(InstallCheckTest, SeveralProblemsAreEachNamedAndCounted) {
  SetConfig("MAINNODE=../board/main", "MAINNODE=../board/main/MWORK");
  std::filesystem::remove(Path("door/main.asc"));
  Append("door/DOOR.CFG", "DOORFLIE=/bbs/node1/DOOR.SYS\r\n");
  std::filesystem::remove(Path("board/node1/NWORK/DOORS.TMP"));
  const testing::ProgramRun run = Check();
  EXPECT_EQ(run.exit_code, 1);
  for (const char* text : {"\"DOORFLIE=\" is no key", "main.asc is missing (wrnfd error 4)",
                           "points at the MWORK directory itself", "NWORK/DOORS.TMP is missing"}) {
    // Searched from the start each time, so the order in which the check reports the four does not
    // matter here.
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\nin\n" << run.out;
  }
  // The exact count matters: a MAINNODE one level too deep has to stay one problem and must not
  // add one for each board file that cannot be found below it.
  EXPECT_EQ(LastLine(run.out),
            "4 problems: a door would fail here, or not do what its configuration says; mend the lines above.");
}

// A row needs just one text, as only the presence of the note is tested. A row may change nothing,
// as the file-system rows do, when the untouched sample already yields the note.
struct NoteCase {
  const char* name;
  std::function<void(const InstallCheckTest&)> changes;
  const char* noted;
};

// Worth knowing, but nothing fails.
const NoteCase kNotes[] = {
    {"a drop file named",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/door.sys\r\n"); },
     "note: DOORFILE \"../board/node1/door.sys\" names a DOOR.SYS drop file; it is not there now"},
    {"a drop file there",
     [](const InstallCheckTest& t) {
       // The configuration names DOOR32.SYS and the file is written as door32.sys, so "it is there
       // now" holds only if the check looks for the drop file without regard to case.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOOR32.SYS\r\n");
       t.Write("board/node1/door32.sys", "2\r\n-1\r\n");
     },
     "note: DOORFILE \"../board/node1/DOOR32.SYS\" names a DOOR32.SYS drop file; it is there now"},
    {"DIRECT", [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=DIRECT\r\n"); },
     "note: DOORFILE=DIRECT: no drop file; without COMPORT= every session is local"},
    {"an environment variable the board sets",
     [](const InstallCheckTest& t) {
       // Holds only while WREN_UNSET_NODE is not set in the environment the tests run in, since
       // the check takes its variables from there.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1%WREN_UNSET_NODE%/DOOR.SYS\r\n");
     },
     "note: DOORFILE= uses %WREN_UNSET_NODE%, which is not set here"},
    {"TELNET= and CHARSET= as the kit takes them",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "TELNET=no\r\nCHARSET=utf8\r\n"); },
     "note: no DOORFILE= line"},
    {"exclusion list with LF line ends, which the doors read as lines",
     [](const InstallCheckTest& t) { t.Write(InDoor(doorcommon::kExcludedNamesFile), "Mallory Vex\nSpam Bot\n"); },
     "note: exclude.usr has lines that end in LF alone"},
    {"the file system of MWORK named", [](const InstallCheckTest&) {}, "note: MWORK (../board/main/MWORK) is on "},
    {"the file system of NWORK named", [](const InstallCheckTest&) {}, "note: NWORK (../board/node1/NWORK) is on "},
    {"escape sequences in a plain screen",
     [](const InstallCheckTest& t) { t.Write(InDoor(doorcommon::kMainScreen.plain), "\x1b[1;37mMenu\r\n"); },
     "note: main.asc holds escape sequences"},
};

// The counterpart of the broken cases: the note must appear, yet the exit code stays 0 and the
// last line is the same as for the untouched sample.
TEST_F(InstallCheckTest, NotesDoNotFail) {
  for (const NoteCase& c : kNotes) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.changes(*this);
    const testing::ProgramRun run = Check();
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find(c.noted), std::string::npos) << run.out;
    EXPECT_EQ(LastLine(run.out), kAllIsWell);
  }
}

// The verdict is on the whole run, not on one finding. A kProblem row may list a note as well:
// DOORFILE.SR in a directory not made yet expects a note about the directory and then the problem
// with the name.
enum class Verdict { kProblem, kNote };

// The fields follow the order of the rows' values. `arguments` stands last and has a default, so
// rows that need no --user can end after their texts.
struct SlipCase {
  const char* name;
  std::function<void(const InstallCheckTest&)> slips;
  Verdict verdict;                 // a problem fails the check (exit 1); a note does not (exit 0)
  std::vector<std::string> named;  // the finding and its remedy, in the output in this order
  std::string arguments = "";      // for wrnboard check
};

// Puts the three bytes of U+FEFF in UTF-8 before the text and changes nothing else: Bom("20\r\n")
// is 7 bytes, and the list's first line no longer starts with a digit.
std::string Bom(const std::string& text) { return "\xEF\xBB\xBF" + text; }

// The test's root is the user's own (0700), as /bbs is not.
void OpenToOthers(const std::string& root) {
  using std::filesystem::perms;
  // Sets the mode to exactly 0755, as permissions replaces the old one by default. With 0700 at
  // the root another user could reach nothing below it, and a case could not show that its own
  // file or directory is what keeps that user out.
  std::filesystem::permissions(
      root, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
}

// Slips a sysop new to the doors makes while setting them up, each caught
// with what it does and what to do about it.
const SlipCase kSlips[] = {
    {"a byte-order mark before the first key of DOOR.CFG",
     [](const InstallCheckTest& t) { t.Write("door/DOOR.CFG", Bom("BBSNAME=Wren\r\n" + t.Read("door/DOOR.CFG"))); },
     Verdict::kProblem,
     {"problem: DOOR.CFG starts with a UTF-8 byte-order mark (bytes EF BB BF, U+FEFF), so its first line "
      "\"<U+FEFF>BBSNAME=Wren\" does not start with its key BBSNAME= and the kit does not read it",
      "save the file without the mark"}},
    {"a byte-order mark before a comment of DOOR.CFG",
     [](const InstallCheckTest& t) { t.Write("door/DOOR.CFG", Bom(t.Read("door/DOOR.CFG"))); },
     Verdict::kNote,
     {"note: DOOR.CFG starts with a UTF-8 byte-order mark", "that line is a comment",
      "save the file without the mark"}},
    // The doors' keys may stand anywhere in a line: both doors run.
    {"a byte-order mark before MAINNODE= on line 1",
     [](const InstallCheckTest& t) {
       t.SetConfig("MAINNODE=../board/main\r\n", "");
       t.Write("door/DOOR.CFG", Bom("MAINNODE=../board/main\r\n" + t.Read("door/DOOR.CFG")));
     },
     Verdict::kNote,
     {"note: DOOR.CFG starts with a UTF-8 byte-order mark (bytes EF BB BF, U+FEFF) before its first line "
      "\"<U+FEFF>MAINNODE=../board/main\"; the doors find their keys anywhere in a line, so it is read",
      "save the file without the mark"}},
    {"a screen saved as UTF-8",
     [](const InstallCheckTest& t) {
       // Three box-drawing characters of three bytes each: E2 95 94, E2 95 90 and E2 95 97 are
       // U+2554, U+2550 and U+2557. The finding quotes the first. The escape sequence before them
       // is plain ASCII and no sign of UTF-8.
       t.Write(InDoor(doorcommon::kMainScreen.ansi), "\x1b[1;37m\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Menu\r\n");
     },
     Verdict::kNote,
     {"note: main.ans is saved as UTF-8 (bytes E2 95 94 for U+2554), but a screen is CP437", "save it as CP437",
      "CHARSET=UTF-8 does not help, as the doors turn CP437 into UTF-8 for such a caller, not back"}},
    {"a byte-order mark at the start of exclude.sec",
     [](const InstallCheckTest& t) { t.Write(InDoor(doorcommon::kExcludedLevelsFile), Bom("20\r\n")); },
     Verdict::kProblem,
     {"problem: exclude.sec starts with a UTF-8 byte-order mark", "it bans level 0 instead",
      "save the list without the mark"}},
    {"a byte-order mark at the start of exclude.usr",
     [](const InstallCheckTest& t) { t.Write(InDoor(doorcommon::kExcludedNamesFile), Bom("Mallory Vex\r\n")); },
     Verdict::kProblem,
     {"problem: exclude.usr starts with a UTF-8 byte-order mark", "the first name never matches",
      "save the list without the mark"}},
    {"blanks after the DOORFILE= value",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOOR.SYS  \r\n"); },
     Verdict::kProblem,
     {"problem: DOORFILE= \"../board/node1/DOOR.SYS  \" ends in blanks", "kit error 2 at every logon",
      "remove the blanks after ../board/node1/DOOR.SYS"}},
    {"DOORFILE= given twice",
     [](const InstallCheckTest& t) {
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOOR.SYS\r\nDOORFILE=../board/node1/DOOR32.SYS\r\n");
     },
     Verdict::kProblem,
     {"problem: DOOR.CFG gives DOORFILE= on lines 26 and 27; the kit reads the last, line 27 "
      "\"DOORFILE=../board/node1/DOOR32.SYS\"",
      "keep only the DOORFILE= line of this node's drop file"}},
    {"KBTIME= below one minute",
     [](const InstallCheckTest& t) { t.SetConfig("KBTIME=5", "KBTIME=0.5"); },
     Verdict::kProblem,
     {"problem: DOOR.CFG KBTIME=\"0.5\" is read as 0 minutes", "(kit error 3)",
      "write whole minutes, 1 or more, e.g. KBTIME=30"}},
    {"KBTIME= zero",
     [](const InstallCheckTest& t) { t.SetConfig("KBTIME=5", "KBTIME=0"); },
     Verdict::kProblem,
     {"problem: DOOR.CFG KBTIME=\"0\" is read as 0 minutes"}},
    {"MAXTIME= negative",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "MAXTIME=-3\r\n"); },
     Verdict::kProblem,
     {"problem: DOOR.CFG MAXTIME=\"-3\" is read as 0 minutes", "write whole minutes, 1 or more, e.g. MAXTIME=30"}},
    {"KBTIME= not a whole number",
     [](const InstallCheckTest& t) { t.SetConfig("KBTIME=5", "KBTIME=2.5"); },
     Verdict::kProblem,
     {"problem: DOOR.CFG KBTIME=\"2.5\" is no whole number; the kit reads the number at its front, 2 minutes",
      "write whole minutes"}},
    {"the drop file's directory not made yet by a board that makes it at the first door run",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node9/DOOR.SYS\r\n"); },
     Verdict::kNote,
     {"note: DOORFILE \"../board/node9/DOOR.SYS\": its directory ../board/node9 does not exist yet; that is right "
      "only when the board makes it at the node's first door run",
      "check that this is the directory the board writes the node's drop file into, and run check again after a "
      "door has run on the node"}},
    {"the drop file's directory and the one above it not made yet",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/drop/node1/DOOR.SYS\r\n"); },
     Verdict::kProblem,
     {"problem: DOORFILE \"../board/drop/node1/DOOR.SYS\": its directory ../board/drop/node1 does not exist, nor "
      "../board/drop above it (kit error 2 when a door starts)",
      "run a door on the node first, or make it with mkdir -p, and check again"}},
    {"the drop file's directory a file",
     [](const InstallCheckTest& t) {
       // DOORS.TMP is an ordinary file of the sample, used here where a directory belongs. The
       // path exists, so the finding must differ from the one for a directory that does not exist
       // yet.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/NWORK/DOORS.TMP/DOOR.SYS\r\n");
     },
     Verdict::kProblem,
     {"problem: DOORFILE \"../board/node1/NWORK/DOORS.TMP/DOOR.SYS\": its directory ../board/node1/NWORK/DOORS.TMP "
      "is no directory"}},
    {"DOORFILE.SR in a directory the board has not made yet",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node9/DOORFILE.SR\r\n"); },
     Verdict::kProblem,
     {"note: DOORFILE \"../board/node9/DOORFILE.SR\": its directory ../board/node9 does not exist yet",
      "problem: DOORFILE \"../board/node9/DOORFILE.SR\" is no drop-file format's name"}},
    {"DOORFILE= naming DOORFILE.SR",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOORFILE.SR\r\n"); },
     Verdict::kProblem,
     {"problem: DOORFILE \"../board/node1/DOORFILE.SR\" is no drop-file format's name",
      "board mode asks for a name on the board's line",
      "name a drop file of one of the formats the doors read (DOOR.SYS"}},
    {"DOORFILE= naming EXITINFO.BBS",
     [](const InstallCheckTest& t) {
       // The name is refused for its format, whether or not such a file exists. The DOOR32.SYS
       // written next gives the check something to suggest, and the finding must list it.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/EXITINFO.BBS\r\n");
       t.Write("board/node1/DOOR32.SYS", "2\r\n-1\r\n");
     },
     Verdict::kProblem,
     {"problem: DOORFILE \"../board/node1/EXITINFO.BBS\" is no drop-file format's name",
      "the drop files in ../board/node1 now: DOOR32.SYS"}},
    {"DOORFILE= naming a format without a known layout",
     [](const InstallCheckTest& t) { t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/AUNTIE.SYS\r\n"); },
     Verdict::kProblem,
     {"problem: DOORFILE \"../board/node1/AUNTIE.SYS\" names a AUNTIE.SYS, whose layout is not known",
      "name a drop file of one of the formats"}},
    {"a known format not there now, another one there",
     [](const InstallCheckTest& t) {
       // Here the name is one the doors read, so its absence is only a note: the board may write
       // it later. The other file is listed as it is spelled on disk, door32.sys.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOOR.SYS\r\n");
       t.Write("board/node1/door32.sys", "2\r\n-1\r\n");
     },
     Verdict::kNote,
     {"note: DOORFILE \"../board/node1/DOOR.SYS\" names a DOOR.SYS drop file; it is not there now",
      "; the drop files in ../board/node1 now: door32.sys"}},
    {"several configuration files, each checked",
     [](const InstallCheckTest& t) {
       // A second configuration that differs only in its node, so whatever is found in one section
       // and not in the other comes from THISNODE=.
       std::string node2 = t.Read("door/DOOR.CFG");
       // 23 is the length of "THISNODE=../board/node1": 9 for the key with its equals sign and 14
       // for the path. If the sample's value changes, find returns npos and replace throws.
       node2.replace(node2.find("THISNODE=../board/node1"), 23, "THISNODE=../board/node2");
       // With two *.cfg files and none named on the command line, each gets its own heading and
       // its findings are indented by two blanks. Only the second names a directory that is not
       // there, but that is enough to fail the run.
       t.Write("door/NODE2.CFG", node2);
     },
     Verdict::kProblem,
     {"With DOOR.CFG (one of 2 configuration files here; the local modes take the first):\n  note: ",
      "With NODE2.CFG (one of 2 configuration files here", "  problem: THISNODE \"../board/node2\" is no directory"}},
    // The sample is root's, as a sysop unpacks it with sudo; the board runs
    // the doors as its own user.
    {"the door directory and the board files the doors write, not the board's user's",
     [](const InstallCheckTest& t) {
       // The test's root is the user's own (0700), as /bbs is not.
       std::filesystem::permissions(t.Path(""), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
     },
     Verdict::kProblem,
     {"for the board's user nobody (uid ", "problem: nobody may not write and enter ",
      "so the doors cannot make wrnfd.err and wrnms.err there and every message is lost: give nobody write access "
      "to the door's directory",
      "problem: nobody may not read and write ", "USERS.DAT (mode 0644", "(exit code 20): give nobody read and write",
      "DOORS.TMP (mode 0644"},
     "--user nobody"},
    // The board writes the drop file as its own user, with a umask or
    // mode that keeps the doors' user out.
    {"a drop file the board's user cannot read",
     [](const InstallCheckTest& t) {
       // Needed first, so that the drop file's own mode is the thing that stops the user.
       OpenToOthers(t.Path(""));
       t.Append("door/DOOR.CFG", "DOORFILE=../board/node1/DOOR.SYS\r\n");
       t.Write("board/node1/DOOR.SYS", "COM0:\r\n");
       // Mode 0600, set after the file is written, since the mode of a new file depends on the
       // umask. The owner is root when the case runs, so nobody counts among the others and may
       // not read it.
       std::filesystem::permissions(t.Path("board/node1/DOOR.SYS"),
                                    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
     },
     Verdict::kProblem,
     {"problem: nobody may not read ", "DOOR.SYS (mode 0600",
      "so the doors wait for the drop file and end with \"File sharing timeout error\" at every logon: let nobody "
      "read it"},
     "--user nobody"},
    {"a drop file's directory the board's user cannot enter",
     [](const InstallCheckTest& t) {
       OpenToOthers(t.Path(""));
       // Makes drop and node1 in one go, since neither is in the sample. Only node1 is then closed
       // to others, so that the finding names it and not the directory above.
       std::filesystem::create_directories(t.Path("board/drop/node1"));
       std::filesystem::permissions(t.Path("board/drop/node1"), std::filesystem::perms::owner_all);
       // No drop file is written: the check must find from the directory alone that the doors will
       // not reach one.
       t.Append("door/DOOR.CFG", "DOORFILE=../board/drop/node1/DOOR.SYS\r\n");
     },
     Verdict::kProblem,
     {"problem: nobody may not read and enter ", "node1 (mode 0700",
      "so the doors cannot reach the drop file \"../board/drop/node1/DOOR.SYS\" the board writes there",
      "give nobody read and enter access to it"},
     "--user nobody"},
    {"an exclusion list saved as UTF-8",
     [](const InstallCheckTest& t) { t.Write(InDoor(doorcommon::kExcludedNamesFile), "Jos\xC3\xA9 Marsh\r\n"); },
     Verdict::kNote,
     {"note: exclude.usr is UTF-8 text, but the doors read it as CP437 bytes", "save it in CP437"}},
};

// Checks more than the finding: each row's last texts are mostly what the sysop should do, and the
// ordered search makes the remedy follow the finding it belongs to.
TEST_F(InstallCheckTest, EachSetUpSlipHasItsVerdictAndRemedy) {
  for (const SlipCase& c : kSlips) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.slips(*this);
    // The second test asks the system whether it has a user nobody, and is reached only for root.
    // Rows without arguments run for any user.
    if (!c.arguments.empty() && (getuid() != 0 || RunShellCommand("id -u nobody").exit_code != 0)) {
      // As the board's user the files are the user's own; nobody stands for
      // a user other than their owner, root.
      std::cout << "skipped " << c.name << ": needs root and a user nobody\n";
      // Goes on to the next row, where a skip of the framework would end the whole test and leave
      // the later rows unchecked. The slip already made does no harm, as the next row starts from
      // a fresh installation.
      continue;
    }
    const testing::ProgramRun run = Check(c.arguments);
    const bool problem = c.verdict == Verdict::kProblem;
    // The exit code is tested in both directions: a slip that only deserves a note must not fail
    // an installation that works.
    EXPECT_EQ(run.exit_code, problem ? 1 : 0) << run.out;
    size_t from = 0;
    for (const std::string& text : c.named) {
      const size_t at = run.out.find(text, from);
      EXPECT_NE(at, std::string::npos) << text << "\nin\n" << run.out;
      if (at != std::string::npos) from = at;
    }
    if (problem) {
      EXPECT_NE(LastLine(run.out).find(": a door would fail here"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(LastLine(run.out), kAllIsWell) << run.out;
    }
  }
}

// After an upgrade the help files copied into the door directory are the
// old ones. A wrnboard installed with its sample compares them with the
// sample's; one run from the build tree says it could not.
TEST_F(InstallCheckTest, HelpFilesOlderThanTheInstalledSampleAreNoted) {
  // A small installation below the test's root: bin for the program, share/wrendoors/door for the
  // sample. Nothing on the command line says where the sample is, so the copied program has to
  // find it from its own place.
  const std::string prefix = Path("usr");
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(prefix + "/share/wrendoors");
  std::filesystem::copy_file(DOORS_BIN_DIR "/wrnboard", prefix + "/bin/wrnboard");
  // Copies with subdirectories. The target door directory is made by the copy, but its parent must
  // exist, hence the directories made first.
  std::filesystem::copy(DOORS_SOURCE_DIR "/examples/door", prefix + "/share/wrendoors/door",
                        std::filesystem::copy_options::recursive);
  const auto installed_check = [&] {
    return RunShellCommand("cd '" + DoorDir() + "' && '" + prefix + "/bin/wrnboard' check 2>&1");
  };
  // The help files are still equal to the sample's. Both absences below count: "differs" alone
  // would also be absent if no comparison had taken place.
  testing::ProgramRun run = installed_check();
  EXPECT_EQ(run.out.find(".hlp differs"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("help files were not compared"), std::string::npos) << run.out;

  // One line more makes just this file differ from the sample; the installed sample itself is left
  // as it was.
  Write("door/wrnfd.hlp", Read("door/wrnfd.hlp") + "  6 MAINNODE empty or not found\r\n");
  run = installed_check();
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("note: wrnfd.hlp differs from the installed sample's (" + prefix +
                         "/share/wrendoors/door/wrnfd.hlp), so \"wrnfd ?\" may show old exit codes and settings: "
                         "after an upgrade copy it again, cp " +
                         prefix + "/share/wrendoors/door/wrnfd.hlp ."),
            std::string::npos)
      << run.out;
  // Each help file is judged by itself, so the one not touched must not be named along with the
  // other.
  EXPECT_EQ(run.out.find("wrnms.hlp differs"), std::string::npos) << run.out;
  EXPECT_EQ(LastLine(run.out), kAllIsWell);

  // The same altered directory, checked by the program from the build tree: it has no installed
  // sample beside it and must say that it did not compare, so that silence is not taken for
  // up-to-date help files.
  run = Check();
  EXPECT_NE(run.out.find("note: the help files were not compared with the installed sample's"), std::string::npos)
      << run.out;
}

// A configuration saved as UTF-16 is said to be once, with the remedy,
// not as every setting it holds missing.
TEST_F(InstallCheckTest, AUtf16ConfigurationIsNamedOnce) {
  struct Case {
    const char* name;
    bool mark;
    const char* sign;
  };
  // The two cases are told apart by different signs, the mark at the start or the NULs between the
  // bytes, but must lead to the same finding and remedy.
  for (const Case& c : {Case{"with its mark", true, "it opens with the bytes FF FE"},
                        Case{"without a mark", false, "it holds a NUL after or before each byte"}}) {
    SCOPED_TRACE(c.name);
    // Needed before the Read below: without a fresh DOOR.CFG the second case would encode the
    // first one's UTF-16 again.
    TearDown();
    SetUp();
    std::string utf16 = c.mark ? "\xFF\xFE" : "";
    // Puts a NUL after each byte, which for ASCII text is UTF-16 with the low byte first: "M"
    // becomes 4D 00. It is added as a character, since a "\0" literal would count as an empty
    // string and add nothing.
    for (char byte : Read("door/DOOR.CFG")) utf16 += std::string(1, byte) + '\0';
    Write("door/DOOR.CFG", utf16);
    const testing::ProgramRun run = Check();
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find("problem: DOOR.CFG is saved as UTF-16 (\"Unicode\"; " + std::string(c.sign) +
                           "), so neither the kit nor the doors read a line of it and a door ends with kit error "
                           "16 at its start: save it as plain text"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("iconv -f UTF-16 -t CP437 DOOR.CFG >DOOR.CFG.new"), std::string::npos) << run.out;
    // What a check that read on would report: no key matches between the NULs, so each setting
    // would seem to be absent and bury the one cause.
    for (const char* not_said : {"is not set", "no DOORFILE= line", "is no key"}) {
      EXPECT_EQ(run.out.find(not_said), std::string::npos) << not_said << "\nin\n" << run.out;
    }
    // The whole line is compared, so a second problem of whatever kind fails the test.
    EXPECT_EQ(LastLine(run.out),
              "1 problem: a door would fail here, or not do what its configuration says; mend the lines above.");
  }
}

// The doors' user may be refused a board file; strace refuses the opens, so
// this holds for the superuser too.
struct RefusedCase {
  const char* file;
  // In strace's form: "1" refuses the first open, "1..2" the first two, "1..3" all three. It
  // counts attempts, so a change in the order or number of the check's opens needs new values in
  // the table.
  const char* refused_opens;  // the read/write, write-only and read-only attempts, in that order
  const char* named;
};

// How far the refusals go decides the finding. With two refused, the read-only attempt succeeds
// and the file is not writable. With all three, it cannot be opened at all. With one, the
// write-only attempt succeeds and the file cannot be read.
const RefusedCase kRefused[] = {
    {"board/main/MWORK/USERS.DAT", "1..2", "USERS.DAT is not writable (exit code 20 when a door stores a change)"},
    {"board/node1/NWORK/DOORS.TMP", "1..2", "DOORS.TMP is not writable"},
    {"board/main/MWORK/FAREA.DAT", "1..3", "FAREA.DAT cannot be opened: Permission denied (exit code 20)"},
    {"board/main/MWORK/MCONF.DAT", "1", "MCONF.DAT cannot be read (exit code 20)"},
};

TEST_F(InstallCheckTest, BoardFilesTheDoorsCannotOpenAsTheyNeed) {
  if (!doorkit::testing::ProgramInstalled("strace")) {
    DOORS_SKIP_FOR_MISSING_PROGRAM("strace is missing (apt-get install strace): it makes the doors' opens fail");
  }
  // No fresh installation for each row: the refusals come from strace and leave the files and
  // their modes as they are.
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.file);
    // strace matches a path as the program names it: relative to the door's
    // directory, as the sample configuration gives MAINNODE and THISNODE.
    // With only the first refused, the write-only attempt opens it: a file
    // the doors cannot read.
    const std::string inject = "-e inject=openat:error=EACCES:when=" + std::string(c.refused_opens);
    // -P limits the refusals to this one path, so the count covers only its own opens. -f follows
    // child processes, and -o /dev/null keeps strace's log out of the output searched below.
    // strace ends with the exit code of the program it runs, so the check's own verdict comes
    // through.
    const testing::ProgramRun run =
        RunShellCommand("cd '" + DoorDir() + "' && strace -f -qq -o /dev/null -P '../" + std::string(c.file) +
                        "' -e trace=openat " + inject + " '" DOORS_BIN_DIR "/wrnboard' check 2>&1");
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
  }
}

// The cd in Check succeeds, so the refusal comes from the program itself. Exit code 2 keeps "could
// not check" apart from 1, which says that an installation was checked and would fail.
TEST_F(InstallCheckTest, ADirectoryThatCannotBeEnteredIsAUsageError) {
  const testing::ProgramRun run = Check(Path("nowhere"));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.out.find("wrnboard: cannot check " + Path("nowhere")), std::string::npos) << run.out;
}

}  // namespace
}  // namespace boardtools
