// The real wrnms and wrnfd on a door or board directory holding something
// other than plain files where they look for one: a FIFO, a directory, a
// link to /dev/null or to a board file, a file saved as UTF-16, a volume
// that cannot be looked at. Each run ends at once with the line that says
// what is there, and no board file changes by a byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "boarddata/testing/lock_probe.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::PtyProcess;

// A run that hung in an open would be ended by `timeout` after 10 s; one
// that looks first ends in a few milliseconds, also under the sanitizers.
constexpr int kAtOnceMs = 1000;

const char* const kBoardFiles[] = {"board/main/MWORK/USERS.DAT", "board/main/MWORK/FAREA.DAT",
                                   "board/main/MWORK/MCONF.DAT", "board/main/MWORK/USERS.SPF",
                                   "board/main/MWORK/USERS.SPM", "board/node1/NWORK/DOORS.TMP"};

class DoorDirectoryEntriesTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  struct Run {
    int code = -1;
    int64_t ms = 0;
    std::string err;  // standard error, which is not the caller's screen here
  };

  // Runs `program` with `argument` in the door's directory after `arrange`
  // (a shell command run there), input from /dev/null and standard output
  // and error to files of their own.
  Run RunDoor(const std::string& program, const std::string& argument, const std::string& arrange,
              const std::string& environment = "") {
    const std::string setup = "cd '" + DoorDir() + "' && " + arrange;
    EXPECT_EQ(std::system(setup.c_str()), 0) << setup;
    const std::string command = "cd '" + DoorDir() + "' && " + environment + " timeout 10 '" DOORS_BIN_DIR "/" +
                                program + "' " + argument + " </dev/null >'" + root_ + "/out' 2>'" + root_ + "/err'";
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    run.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = Read("err");
    return run;
  }

  std::vector<std::string> BoardFiles() const {
    std::vector<std::string> bytes;
    for (const char* file : kBoardFiles) bytes.push_back(Read(file));
    return bytes;
  }
};

enum class Where { kErrorFile, kStandardError };

struct Case {
  const char* about;
  const char* program;
  const char* argument;
  std::string arrange;  // shell, in the door's directory
  int code;
  Where where;
  std::vector<std::string> texts;  // each found there, the root's path written as ROOT
};

std::string WithRoot(std::string text, const std::string& root) {
  for (size_t at = text.find("ROOT"); at != std::string::npos; at = text.find("ROOT", at + root.size())) {
    text.replace(at, 4, root);
  }
  return text;
}

const std::string kMainNodeGone = "sed -i 's|MAINNODE=../board/main|MAINNODE=../board/nowhere|' DOOR.CFG";
const std::string kUtf16Names = "printf '\\377\\376A\\000d\\000a\\000\\r\\000\\n\\000' > exclude.usr";

// Every case ends at once with the exit code of what is wrong; none
// touches a board file.
TEST_F(DoorDirectoryEntriesTest, EachOddEntryIsToldAsWhatItIsAtOnce) {
  const Case cases[] = {
      {"a FIFO as wrnms's name list",
       "wrnms",
       "NONE",
       "rm exclude.usr && mkfifo exclude.usr",
       6,
       Where::kErrorFile,
       {"Error 6 - file 'EXCLUDE.USR' missing. ", "ROOT/door/exclude.usr is a FIFO, not a file; configuration"}},
      {"wrnms's level list a link to /dev/null",
       "wrnms",
       "NONE",
       "rm exclude.sec && ln -s /dev/null exclude.sec",
       5,
       Where::kErrorFile,
       {"Error 5 - file 'EXCLUDE.SEC' missing. ", "ROOT/door/exclude.sec is a character device, not a file"}},
      {"wrnms's name list a link to /dev/null",
       "wrnms",
       "NONE",
       "rm exclude.usr && ln -s /dev/null exclude.usr",
       6,
       Where::kErrorFile,
       {"Error 6 - file 'EXCLUDE.USR' missing. ", "ROOT/door/exclude.usr is a character device, not a file"}},
      {"wrnfd's level list a link to /dev/null",
       "wrnfd",
       "NONE",
       "rm exclude.sec && ln -s /dev/null exclude.sec",
       8,
       Where::kErrorFile,
       {"Error 8 - file 'EXCLUDE.SEC' is missing. ", "ROOT/door/exclude.sec is a character device, not a file"}},
      {"wrnfd's name list a link to /dev/null",
       "wrnfd",
       "NONE",
       "rm exclude.usr && ln -s /dev/null exclude.usr",
       9,
       Where::kErrorFile,
       {"Error 9 - file 'EXCLUDE.USR' is missing. ", "ROOT/door/exclude.usr is a character device, not a file"}},
      {"a FIFO as main.ans",
       "wrnfd",
       "NONE",
       "rm main.ans && mkfifo main.ans",
       3,
       Where::kErrorFile,
       {"Error 3 - file 'MAIN.ANS' is missing. ", "ROOT/door/main.ans is a FIFO, not a file"}},
      {"a directory as main.ans",
       "wrnfd",
       "NONE",
       "rm main.ans && mkdir main.ans",
       3,
       Where::kErrorFile,
       {"Error 3 - file 'MAIN.ANS' is missing. ", "ROOT/door/main.ans is a directory, not a file"}},
      {"a FIFO as wrnms's error file",
       "wrnms",
       "NONE",
       "mkfifo wrnms.err && " + kMainNodeGone,
       3,
       Where::kStandardError,
       {"Wrenmarsh: wrnms.err is a FIFO, not a file; it was to hold:\n",
        "Wrenmarsh:   Error 3 - variable 'MAINNODE' invalid in configuration file. "}},
      {"a FIFO as wrnfd's error file",
       "wrnfd",
       "NONE",
       "mkfifo wrnfd.err && rm main.ans",
       3,
       Where::kStandardError,
       {"Wrenfield: wrnfd.err is a FIFO, not a file; it was to hold:\n",
        "Wrenfield:   Error 3 - file 'MAIN.ANS' is missing. "}},
      {"wrnms's error file a link to USERS.DAT",
       "wrnms",
       "NONE",
       "ln -s ../board/main/MWORK/USERS.DAT wrnms.err && rm exclude.sec",
       5,
       Where::kStandardError,
       {"Wrenmarsh: wrnms.err is a symbolic link, which is never followed for an error file; it was to hold:\n",
        "Wrenmarsh:   Error 5 - file 'EXCLUDE.SEC' missing. "}},
      {"wrnfd's error file a link to USERS.DAT",
       "wrnfd",
       "NONE",
       "ln -s ../board/main/MWORK/USERS.DAT wrnfd.err && rm exclude.sec",
       8,
       Where::kStandardError,
       {"Wrenfield: wrnfd.err is a symbolic link, which is never followed for an error file; it was to hold:\n",
        "Wrenfield:   Error 8 - file 'EXCLUDE.SEC' is missing. "}},
      {"wrnms's error file a second name of USERS.DAT",
       "wrnms",
       "NONE",
       "ln ../board/main/MWORK/USERS.DAT wrnms.err && " + kMainNodeGone,
       3,
       Where::kStandardError,
       {"Wrenmarsh: wrnms.err has other names (hard links), so it may be another file too; it was to hold:\n"}},
      {"wrnms's name list saved as UTF-16",
       "wrnms",
       "NONE",
       kUtf16Names,
       20,
       Where::kErrorFile,
       {"Error 20 - exclude.usr is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code page 437). "}},
      {"wrnfd's name list saved as UTF-16",
       "wrnfd",
       "NONE",
       kUtf16Names,
       20,
       Where::kErrorFile,
       {"Error 20 - exclude.usr is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code page 437). "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    TearDown();
    SetUp();
    const std::vector<std::string> before = BoardFiles();
    const Run run = RunDoor(c.program, c.argument, c.arrange);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_LT(run.ms, kAtOnceMs);
    const std::string text = c.where == Where::kErrorFile ? Read("door/" + std::string(c.program) + ".err") : run.err;
    for (const std::string& expected : c.texts) {
      EXPECT_NE(text.find(WithRoot(expected, root_)), std::string::npos) << expected << "\n---\n" << text;
    }
    EXPECT_EQ(BoardFiles(), before);
  }
}

// A time zone file that is a FIFO (TZ names it; /etc/localtime the same)
// would hold the door in the C library's open at its first dated line.
TEST_F(DoorDirectoryEntriesTest, ATimeZoneFileThatIsAFifoGivesUtc) {
  ASSERT_EQ(mkfifo((root_ + "/zone").c_str(), 0644), 0);
  const Run run = RunDoor("wrnms", "NONE", kMainNodeGone, "TZ=':" + root_ + "/zone'");
  EXPECT_EQ(run.code, 3) << run.err;
  EXPECT_LT(run.ms, kAtOnceMs);
  EXPECT_NE(run.err.find("Wrenmarsh: " + root_ + "/zone is a FIFO, not a file; local times are given in UTC\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(Read("door/wrnms.err").starts_with("Error 3 - variable 'MAINNODE' invalid in configuration file. "));
}

// With the board (or another node) holding DOORS.TMP locked, a failing
// installation is answered before the lock is waited for: its check's
// number at once, its line alone, no lock-wait note.
TEST_F(DoorDirectoryEntriesTest, AFailingInstallationNeverWaitsForDoorsTmpsLock) {
  const int held = boarddata::testing::HoldLock(root_ + "/board/node1/NWORK/DOORS.TMP", F_WRLCK, 0, 0);
  ASSERT_GE(held, 0);
  const struct {
    const char* about;
    std::string arrange;
    int code;
    std::string line;
  } cases[] = {
      {"MAINNODE wrong", kMainNodeGone, 3, "Error 3 - variable 'MAINNODE' invalid in configuration file. "},
      {"a FIFO as the name list", "rm exclude.usr && mkfifo exclude.usr", 6, "Error 6 - file 'EXCLUDE.USR' missing. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    const std::string config = Read("door/DOOR.CFG");
    const Run run = RunDoor("wrnms", "NONE", c.arrange);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_LT(run.ms, kAtOnceMs);
    const std::string log = Read("door/wrnms.err");
    EXPECT_TRUE(log.starts_with(c.line)) << log;
    EXPECT_EQ(log.find("Note - "), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;  // the line and its detail
    std::system(("cd '" + DoorDir() +
                 "' && rm -f wrnms.err exclude.usr && cp '" DOORS_SOURCE_DIR "/examples/door/exclude.usr' .")
                    .c_str());
    std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary) << config;
  }
  close(held);
}

// A place that cannot be looked at (a GlusterFS volume with its servers
// gone answers every call with ENOTCONN) is reported with its errno by the
// check that looked, not as a wrong setting. strace makes the volume's
// answer: every call naming MAINNODE, its MWORK or USERS.DAT fails so.
TEST_F(DoorDirectoryEntriesTest, AVolumeThatCannotBeLookedAtIsReportedWithItsErrno) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  const std::string main = root_ + "/board/main";
  const std::string absolute = "sed -i 's|MAINNODE=../board/main|MAINNODE=" + main + "|' DOOR.CFG";
  // LeakSanitizer cannot run under ptrace: a sanitizer build's leak check is
  // left out of these runs.
  const std::string cut_off = "strace -f -qq -o /dev/null -E ASAN_OPTIONS=detect_leaks=0 -P '" + main + "' -P '" +
                              main + "/MWORK' -P '" + main +
                              "/MWORK/USERS.DAT' -e trace=openat,newfstatat,statx,stat,getdents64 "
                              "-e inject=all:error=ENOTCONN";
  const std::string why = "could not be looked at: stat " + main + ": Transport endpoint is not connected";
  const struct {
    const char* program;
    int code;
    std::string line;
  } cases[] = {
      {"wrnms", 3, "Error 3 - variable 'MAINNODE' invalid in configuration file. "},
      {"wrnfd", 6, "Error 6 - variable 'MAINNODE' in configuration file is invalid. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const Run run = RunDoor(c.program, "NONE", absolute, cut_off);
    EXPECT_EQ(run.code, c.code) << run.err;
    const std::string log = Read("door/" + std::string(c.program) + ".err");
    EXPECT_TRUE(log.starts_with(c.line)) << log;
    EXPECT_NE(log.find("      * MAINNODE=\"" + main + "\" " + why), std::string::npos) << log;
    std::remove((DoorDir() + "/" + c.program + ".err").c_str());
  }
  // The sysop tool the same way: the look that failed, not a missing file.
  const std::string command = "cd '" + root_ + "' && " + cut_off + " '" DOORS_BIN_DIR "/wrnboard' set '" + main +
                              "' USERS.DAT 2 Long1 7 >out 2>err";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 20);
  EXPECT_EQ(Read("err"),
            "wrnboard: set: cannot look at " + main + "/MWORK/USERS.DAT: Transport endpoint is not connected\n");
}

// The kit's own files: a FIFO as the drop file, a DOOR.CFG saved as UTF-16.
// The line is in the error file at once; the kit's closing pause (which
// shows the caller where to look) is cut short by a signal, and the end
// is still the error's.
TEST_F(DoorDirectoryEntriesTest, TheKitsOwnFilesAreToldAsWhatTheyAre) {
  const struct {
    const char* about;
    const char* program;
    std::string arrange;
    const char* argument;
    int code;
    std::string text;
  } cases[] = {
      {"a FIFO as wrnms's drop file", "wrnms", "mkfifo ../board/node1/DOOR.SYS", "DOOR.CFG", 2,
       "      * ROOT/board/node1/DOOR.SYS is a FIFO, not a file.\r\n"},
      {"a FIFO as wrnfd's drop file", "wrnfd", "mkfifo ../board/node1/DOOR.SYS", "DOOR.CFG", 2,
       "      * ROOT/board/node1/DOOR.SYS is a FIFO, not a file.\r\n"},
      {"wrnms's DOOR.CFG saved as UTF-16", "wrnms", "iconv -f ascii -t utf-16 DOOR.CFG >x && mv x DOOR.CFG", "DOOR.CFG",
       16, "      * DOOR.CFG is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code page 437).\r\n"},
      {"wrnfd's DOOR.CFG saved as UTF-16, in local mode", "wrnfd",
       "iconv -f ascii -t utf-16le DOOR.CFG >x && mv x DOOR.CFG", "NONE", 16,
       "      * DOOR.CFG is saved as UTF-16 (\"Unicode\"); save it as plain text (ASCII or code page 437).\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    TearDown();
    SetUp();
    std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary | std::ios::app)
        << "\r\nDOORFILE=" << root_ << "/board/node1/DOOR.SYS\r\n";
    ASSERT_EQ(std::system(("cd '" + DoorDir() + "' && " + c.arrange).c_str()), 0);
    const std::vector<std::string> before = BoardFiles();
    PtyProcess door(DOORS_BIN_DIR "/" + std::string(c.program), {c.argument}, DoorDir(), {"LANG=C.UTF-8"});
    const std::string error_file = "door/" + std::string(c.program) + ".err";
    const auto start = std::chrono::steady_clock::now();
    while (Read(error_file).find("At ") == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kAtOnceMs)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string log = Read(error_file);
    EXPECT_TRUE(log.starts_with("Error # " + std::to_string(c.code) + " occured within the DoorInit SUB.\r\n")) << log;
    EXPECT_NE(log.find(WithRoot(c.text, root_)), std::string::npos) << log;
    door.Signal(SIGTERM);
    EXPECT_EQ(door.WaitForExit(5000), c.code) << door.output();
    EXPECT_EQ(BoardFiles(), before);
  }
}

// The caller's name is quoted into every report up to a limit: a drop file
// whose name line is 1 MB gives an entry of a few hundred bytes at each
// hang-up, saying how long the name was.
TEST_F(DoorDirectoryEntriesTest, AHugeNameGivesABoundedEntry) {
  const std::string name(1 << 20, 'N');
  std::string door_sys;
  for (int line = 1; line <= 52; ++line) {
    door_sys += (line == 1 ? "COM1:" : line == 10 ? name : line == 19 ? "30" : line == 20 ? "GR" : "") + "\n";
  }
  UseDropFile("DOOR.SYS", door_sys);
  PtyProcess door(DOORS_BIN_DIR "/wrnfd", {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("Your choice")) << door.output();
  door.HangUp();
  EXPECT_EQ(door.WaitForExit(5000), 7);
  const std::string log = Read("door/wrnfd.err");
  // Two entries quote the name, each cut at 1024 bytes: the note that the
  // drop file's caller is not the one DOORS.TMP names, and the hang-up.
  EXPECT_LT(log.size(), 4096u) << log.size();
  EXPECT_NE(log.find(", caller " + std::string(1024, 'N') + "... (1048576 bytes in all)\r\n"), std::string::npos);
}

}  // namespace
