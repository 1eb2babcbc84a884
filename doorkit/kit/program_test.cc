// The program's way out for a run-time error: the error file has the
// message with its date and time, the caller only the kit's closing line,
// and standard error the message unless it is the caller's screen.
#include "doorkit/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>

#include "doorkit/door_kit.h"
#include "doorkit/os/console_io.h"
#include "doorkit/os/platform.h"
#include "doorkit/session/active_session.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using fileseam::testing::MemoryFileSystem;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";
constexpr char kReason[] = "UsersOpenRead: cannot open /bbs/main/MWORK/MWORK/USERS.DAT: No such file or directory";

// A 52-line DOOR.SYS for a remote caller on node 3; without COMPORT= the
// caller is on standard input and output.
std::string DoorSys() {
  return testing::TextDropFile(52, {{1, "COM1:"}, {4, "3"}, {10, "Pat Quill"}, {19, "30"}, {20, "GR"}});
}

class RunTimeErrorTest : public testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
    WriteFile("door.cfg", kConfig);
    WriteFile("wren.cfg", std::string(kConfig) + "DOORFILE=/bbs/node3/DOOR.SYS\r\n");
    WriteFile("/bbs/node3/DOOR.SYS", DoorSys());
  }
  // Runs a door that starts with `command_line` and then meets a board file
  // it cannot open, on a console whose standard error is its own terminal
  // or not.
  int RunFailingDoor(const std::string& command_line, bool stderr_on_console) {
    Platform platform = fake_.platform();
    platform.diagnostics_share_console = stderr_on_console;
    UsePlatform(platform);
    return RunProgram([&] {
      DoorInit(command_line);
      throw std::runtime_error(kReason);
    });
  }
  std::string SysopMessages() const { return fake_.sysop_messages.output(); }
};

TEST_F(RunTimeErrorTest, MessageGoesToTheErrorFileAndOnlyTheClosingLineToTheCaller) {
  struct Case {
    const char* name;
    const char* command_line;
    bool stderr_on_console;
    bool stderr_gets_message;
  };
  const Case cases[] = {
      {"local session", "NONE", true, true},
      {"caller on standard I/O, standard error its terminal", "WREN.CFG", true, false},
      {"caller on standard I/O, standard error apart (a board's log)", "WREN.CFG", false, true},
  };
  for (const Case& c : cases) {
    fake_.files().Remove("test.err");
    fake_.console.ClearOutput();
    fake_.sysop_messages.ClearOutput();
    EXPECT_EQ(RunFailingDoor(c.command_line, c.stderr_on_console), kRunTimeErrorExitCode) << c.name;
    EXPECT_EQ(ReadFile("test.err"), std::string("Error 20 - ") + kReason + ". 01-31-1996 23:59:59\r\n") << c.name;
    EXPECT_NE(output().find("Returning to the Wren Valley\r\n"), std::string::npos) << c.name;
    EXPECT_EQ(output().find("USERS.DAT"), std::string::npos) << c.name;
    EXPECT_EQ(SysopMessages(), c.stderr_gets_message ? std::string("Testdoor: ") + kReason + "\n" : "") << c.name;
  }
}

// Something thrown that is no std::exception (a door's own type, a number)
// ends the run as any run-time error does: the session, and with it the
// terminal, put back, the line in the error file, the caller's closing line.
TEST_F(RunTimeErrorTest, AnythingThrownEndsAsARunTimeError) {
  struct Thrown {};
  const std::string line =
      "the door stopped on an unexpected error of an unknown kind (something thrown that is no std::exception)";
  const std::function<void()> throws[] = {[] { throw 42; }, [] { throw Thrown{}; }};
  for (const std::function<void()>& thrown : throws) {
    fake_.files().Remove("test.err");
    fake_.console.ClearOutput();
    fake_.sysop_messages.ClearOutput();
    UsePlatform(fake_.platform());
    EXPECT_EQ(RunProgram([&] {
                DoorInit("NONE");
                thrown();
              }),
              kRunTimeErrorExitCode);
    EXPECT_EQ(ActiveSession(), nullptr);
    EXPECT_EQ(ReadFile("test.err"), "Error 20 - " + line + ". 01-31-1996 23:59:59\r\n");
    EXPECT_NE(output().find("Returning to the Wren Valley\r\n"), std::string::npos);
    EXPECT_EQ(SysopMessages(), "Testdoor: " + line + "\n");
  }
}

// A full disk stops the error file's line: no empty error file is left,
// the exit code is still the error's own, and the sysop is told on
// standard error where that is not the caller's screen.
TEST_F(RunTimeErrorTest, FullDiskLeavesNoEmptyErrorFile) {
  fake_.files().Fail(fileseam::Call::kWrite, "test.err", ENOSPC, -1);
  EXPECT_EQ(RunFailingDoor("NONE", false), kRunTimeErrorExitCode);
  EXPECT_FALSE(FileExists("test.err"));
  EXPECT_EQ(SysopMessages(),
            "Testdoor: cannot append to test.err: No space left on device; it was to hold:\n"
            "Testdoor:   Error 20 - " +
                std::string(kReason) + ". 01-31-1996 23:59:59\nTestdoor: " + kReason + "\n");
  EXPECT_EQ(fake_.system_log(),
            std::vector<std::string>{"Testdoor: Error 20 - " + std::string(kReason) +
                                     ". 01-31-1996 23:59:59 (cannot append to test.err: No space left on device)"});
}

// A kit fatal error's report says when, on which node and for whom.
TEST_F(RunTimeErrorTest, KitFatalErrorNamesTheDateTheNodeAndTheCaller) {
  struct Case {
    const char* name;
    const char* command_line;
    const char* context;
  };
  const Case cases[] = {
      {"board caller from DOOR.SYS", "WREN.CFG", "  At 01-31-1996 23:59:59, node 3, caller Pat Quill\r\n"},
      {"local session", "NONE", "  At 01-31-1996 23:59:59, local session, caller SAM SYSOP\r\n"},
  };
  for (const Case& c : cases) {
    fake_.files().Remove("test.err");
    fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
    UsePlatform(fake_.platform());
    EXPECT_EQ(RunProgram([&] {
                DoorInit(c.command_line);
                PrintFile(-2, "MISSING.ANS");
              }),
              8)
        << c.name;
    EXPECT_EQ(ReadFile("test.err"),
              std::string("Error # 8 occured within the PrintFile SUB.\r\n      * MISSING.ANS file not found.\r\n") +
                  c.context)
        << c.name;
  }
}

// A run-time error once the caller is gone, as the kit's waits find it (an
// ending signal, the line's hang-up), ends as the kit's carrier lost: exit
// 7, the carrier's line, then the failure and the door's detail lines; the
// caller is sent nothing more. With the caller there it is error 20 as
// before, the door's detail lines below its line.
TEST_F(RunTimeErrorTest, AFailureOnceTheCallerIsGoneEndsAsCarrierLost) {
  struct Caller {
    const char* what;
    std::function<void()> go;
    const char* carrier_line;  // "" while the caller is there
  };
  InstallSignalHandlers();
  // The line's hang-up lasts: it comes last.
  const Caller callers[] = {
      {"caller there", [] {}, ""},
      {"SIGHUP came", [] { raise(SIGHUP); }, "      * Carrier lost: SIGHUP received.\r\n"},
      {"SIGTERM came", [] { raise(SIGTERM); }, "      * Carrier lost: SIGTERM received.\r\n"},
      {"the line hung up", [this] { fake_.console.HangUp(); }, "      * Carrier lost: the line has hung up.\r\n"},
  };
  struct Failure {
    const char* what;
    std::function<void()> fail;
    const char* detail_lines;
    const char* sysop_detail;  // on standard error below the message, while the caller is there
  };
  const Failure failures[] = {
      {"the library's failure", [] { throw std::runtime_error(kReason); }, "", ""},
      {"with the door's detail line",
       [] { throw RunTimeError(kReason, {"      * The change to USERS.DAT record 2 may not have been stored."}); },
       "      * The change to USERS.DAT record 2 may not have been stored.\r\n",
       "Testdoor: * The change to USERS.DAT record 2 may not have been stored.\n"},
  };
  for (const Caller& caller : callers) {
    for (const Failure& failure : failures) {
      SCOPED_TRACE(std::string(caller.what) + ", " + failure.what);
      fake_.files().Remove("test.err");
      fake_.console.ClearOutput();
      fake_.sysop_messages.ClearOutput();
      ClearPendingSignal();
      UsePlatform(fake_.platform());
      const int code = RunProgram([&] {
        DoorInit("WREN.CFG");
        caller.go();
        failure.fail();
      });
      ClearPendingSignal();
      const std::string log = testing::MaskStamps(ReadFile("test.err"));
      if (*caller.carrier_line == '\0') {
        EXPECT_EQ(code, kRunTimeErrorExitCode);
        EXPECT_EQ(log, std::string("Error 20 - ") + kReason + ". MM-DD-YYYY HH:MM:SS\r\n" + failure.detail_lines);
        EXPECT_EQ(SysopMessages(), std::string("Testdoor: ") + kReason + "\n" + failure.sysop_detail);
      } else {
        EXPECT_EQ(code, 7);
        EXPECT_EQ(log, std::string("Error # 7 occured within the DoorKit SUB.\r\n") + caller.carrier_line +
                           "      * A board file failed meanwhile: " + kReason + ".\r\n" + failure.detail_lines +
                           "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n");
        EXPECT_EQ(output().find("Returning to the"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace doorkit
