// The kit on a file system that fails: what the caller sees, what the error
// file gets and what the sysop is told, for the failures a board's disk
// really has (EIO, a full disk, short writes, a lock the file server will
// not grant).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "doorkit/door_kit.h"
#include "doorkit/session/active_session.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using fileseam::testing::MemoryFileSystem;
using Call = fileseam::Call;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

class FileFaultsTest : public testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    WriteFile("door.cfg", kConfig);
    WriteFile("menu.ans", "[menu]");
  }
  MemoryFileSystem& files() { return fake_.files(); }
  int ShowMenu() {
    return Run([] {
      DoorInit("NONE");
      PrintFile(-2, "MENU.ANS");
    });
  }
  std::string SysopMessages() const { return fake_.sysop_messages.output(); }
};

// A screen whose reads fail: the kit tries again once a second, ten times,
// and then gives up with error 1; a failure that clears in time is not seen.
TEST_F(FileFaultsTest, ScreenReadsAreRetriedThenErrorOne) {
  struct Case {
    const char* name;
    Call call;
    int error;
    int failures;
    int exit_code;
    int64_t slept_ms;
  };
  const Case cases[] = {
      {"EIO, three times", Call::kRead, EIO, 3, -1, 3000},
      {"ENOLCK, three times", Call::kOpen, ENOLCK, 3, -1, 3000},
      {"EIO, always", Call::kRead, EIO, -1, 1, 10 * 1000 + 5000},
      {"ENOLCK, always", Call::kOpen, ENOLCK, -1, 1, 10 * 1000 + 5000},
  };
  for (const Case& c : cases) {
    EndSession();
    files().WriteFile("test.err", "");
    fake_.console.ClearOutput();
    const int64_t slept_before = fake_.clock.slept_ms();
    files().Fail(c.call, "menu.ans", c.error, c.failures);
    EXPECT_EQ(ShowMenu(), c.exit_code) << c.name;
    EXPECT_EQ(fake_.clock.slept_ms() - slept_before, c.slept_ms) << c.name;
    if (c.exit_code == -1) {
      EXPECT_NE(output().find("[menu]"), std::string::npos) << c.name;
      EXPECT_EQ(ReadFile("test.err"), "") << c.name;
    } else {
      EXPECT_EQ(testing::MaskStamps(ReadFile("test.err")),
                "Error # 1 occured within the PrintFile SUB.\r\n"
                "      * File sharing timeout error.\r\n"
                "  Error#: " +
                    std::to_string(c.error) + " (" + std::strerror(c.error) +
                    ") reading menu.ans\r\n"
                    "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n")
          << c.name;
      EXPECT_EQ(output().find("[menu]"), std::string::npos) << c.name;
      files().ClearFailures();
    }
    EXPECT_EQ(files().open_descriptors(), 0u) << c.name;
  }
}

// The error file on a full disk, or taking a few bytes at a time: the exit
// code still tells the board, the sysop learns why the log is missing, and
// short writes still give the whole report.
TEST_F(FileFaultsTest, AppendingTheErrorFile) {
  struct Case {
    const char* name;
    int error;           // on every write, or 0
    size_t write_limit;  // bytes per write, or 0
    const char* error_file;
    const char* sysop_message;
    std::vector<std::string> system_log;
  };
  const Case cases[] = {
      {"full disk",
       ENOSPC,
       0,
       "",
       "Testdoor: cannot append to test.err: No space left on device; it was to hold:\n"
       "Testdoor:   Error # 8 occured within the PrintFile SUB.\n"
       "Testdoor:         * NONE.ANS file not found.\n"
       "Testdoor:     At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\n",
       {"Testdoor: Error # 8 occured within the PrintFile SUB. (cannot append to test.err: No space left on device)",
        "Testdoor:       * NONE.ANS file not found. (cannot append to test.err: No space left on device)",
        "Testdoor:   At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP (cannot append to test.err: No space "
        "left on device)"}},
      {"short writes",
       0,
       5,
       "Error # 8 occured within the PrintFile SUB.\r\n      * NONE.ANS file not found.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n",
       "",
       {}},
  };
  for (const Case& c : cases) {
    EndSession();
    files().Remove("test.err");
    fake_.sysop_messages.ClearOutput();
    fake_.system_log().clear();
    if (c.error) files().Fail(Call::kWrite, "test.err", c.error, -1);
    if (c.write_limit) files().LimitWrites("test.err", c.write_limit);
    EXPECT_EQ(Run([] {
                DoorInit("NONE");
                PrintFile(-2, "NONE.ANS");
              }),
              8)
        << c.name;
    EXPECT_EQ(testing::MaskStamps(ReadFile("test.err")), c.error_file) << c.name;
    // A full disk leaves no empty error file behind.
    EXPECT_EQ(FileExists("test.err"), *c.error_file != '\0') << c.name;
    EXPECT_EQ(testing::MaskStamps(SysopMessages()), c.sysop_message) << c.name;
    std::vector<std::string> logged;
    for (const std::string& message : fake_.system_log()) logged.push_back(testing::MaskStamps(message));
    EXPECT_EQ(logged, c.system_log) << c.name;
    EXPECT_NE(output().find("Check test.err for more details"), std::string::npos) << c.name;
    files().ClearFailures();
  }
}

// What the kit asked of the file system to start a local session: one look
// at the current directory for the configuration file, and one read of it.
TEST_F(FileFaultsTest, StartingReadsTheConfigurationOnce) {
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("NONE"); }), -1);
  EXPECT_EQ(files().CountCalls(Call::kListDirectory, "."), 1);
  EXPECT_EQ(files().CountCalls(Call::kOpen, "door.cfg"), 1);
  EXPECT_EQ(files().open_descriptors(), 0u);
}

}  // namespace
}  // namespace doorkit
