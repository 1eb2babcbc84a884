// The door's end hook and the unwinding end, on the fake clock and line:
// each end the kit makes runs the hook once, told why, before the closing
// texts, and then unwinds the body (its destructors run) back to
// RunProgram, which returns the end's exit code. Inside the hook the kit's
// waits are bounded and a caller gone is neither written to nor waited for.
#include "doorkit/end_hook.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/line_edit.h"
#include "doorkit/os/platform.h"
#include "doorkit/program.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "doorkit/wait_key.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using testing::MaskStamps;
using testing::TextDropFile;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\n";

// Sets a flag when the body's stack unwinds past it.
struct Unwound {
  bool* flag;
  ~Unwound() { *flag = true; }
};

class EndHookTest : public testing::KitFixture {
 protected:
  // A caller on standard input and output with `minutes` left.
  void WriteBoardFiles(const std::string& minutes, const std::string& extra_config = "") {
    WriteFile("door.cfg", std::string(kConfig) + extra_config);
    WriteFile("DOOR.SYS", TextDropFile(52, {{1, "COM1:"}, {4, "3"}, {10, "Pat Quill"}, {19, minutes}, {20, "GR"}}));
  }
  // Runs `door` after DoorInit with a hook that notes its call, shows a line
  // and (when `hook_waits`) waits for a key; returns the exit code.
  int RunDoor(const std::function<void()>& door, bool hook_waits = false) {
    return RunProgram([&] {
      const Unwound unwound{&destructor_ran_};
      SetEndHook([&, hook_waits](const SessionEnd& end) {
        ends_.push_back(end);
        destructor_ran_before_hook_ = destructor_ran_;
        PrintText(7, 1, "Saving your game.");
        if (hook_waits) hook_key_ = GetKey();
      });
      DoorInit("DOOR.CFG");
      PrintText(7, 1, "Hello.");
      door();
    });
  }

  std::vector<SessionEnd> ends_;
  bool destructor_ran_ = false;
  bool destructor_ran_before_hook_ = true;
  std::optional<std::string> hook_key_;
};

TEST_F(EndHookTest, EachEndRunsTheHookOnceBeforeTheClosingTextsAndUnwinds) {
  struct Case {
    const char* what;
    const char* minutes;
    const char* extra_config;
    std::function<void(testing::FakeConsole&)> script;
    std::function<void()> door;
    EndReason reason;
    int exit_code;
    const char* error_file;  // stamps masked
    const char* closing;     // the caller's bytes after the hook's line ("" when the caller is gone)
    bool hook_line_reaches_caller;
  };
  const Case cases[] = {
      {"the door's own exit", "30", "", [](testing::FakeConsole&) {}, [] { ExitDoor(5); }, EndReason::kDoorExit, 5, "",
       "\r\nReturning to the Wren Valley\r\n", true},
      {"the time limit", "1", "", [](testing::FakeConsole&) {},
       [] {
         for (;;) WaitKey(std::chrono::milliseconds(10000));
       },
       EndReason::kTimeLimit, 3,
       "Error # 3 occured within the WaitKey SUB.\r\n      * Time limit exceeded!\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n",
       "\r\nTime limit exceeded!\r\nCheck test.err for more details on error that has occured.\r\n"
       "Returning to the Wren Valley\r\n",
       true},
      {"the keyboard limit", "30", "KBTIME=1\r\n", [](testing::FakeConsole&) {},
       [] {
         for (;;) WaitKey(std::chrono::milliseconds(10000));
       },
       EndReason::kKeyboardLimit, 3,
       "Error # 3 occured within the WaitKey SUB.\r\n      * Time limit exceeded!\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n",
       "\r\nTime limit exceeded!\r\nCheck test.err for more details on error that has occured.\r\n"
       "Returning to the Wren Valley\r\n",
       true},
      {"a kit error", "30", "", [](testing::FakeConsole&) {}, [] { PrintFile(-2, "MISSING.ANS"); },
       EndReason::kKitError, 8,
       "Error # 8 occured within the PrintFile SUB.\r\n      * MISSING.ANS file not found.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n",
       "\r\nCheck test.err for more details on error that has occured.\r\nReturning to the Wren Valley\r\n", true},
      // Last: the fake caller's input stays ended.
      {"the caller hangs up", "30", "", [](testing::FakeConsole& console) { console.EndInput(); },
       [] {
         for (;;) GetKey();
       },
       EndReason::kHangUp, 7,
       "Error # 7 occured within the GetKey SUB.\r\n      * Carrier lost: the input has closed.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n",
       "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files().Remove("test.err");
    fake_.console.ClearOutput();
    ends_.clear();
    destructor_ran_ = false;
    destructor_ran_before_hook_ = true;
    WriteBoardFiles(c.minutes, c.extra_config);
    c.script(fake_.console);
    EXPECT_EQ(RunDoor(c.door), c.exit_code);
    ASSERT_EQ(ends_.size(), 1u);
    EXPECT_EQ(ends_[0].reason, c.reason);
    EXPECT_EQ(ends_[0].exit_code, c.exit_code);
    EXPECT_TRUE(destructor_ran_);
    EXPECT_FALSE(destructor_ran_before_hook_);
    EXPECT_EQ(MaskStamps(ReadFile("test.err")), c.error_file);
    const std::string hook_line = "Saving your game.\r\n";
    const size_t hello = output().find("Hello.\r\n");
    ASSERT_NE(hello, std::string::npos);
    const std::string after = output().substr(hello + 8);
    if (c.hook_line_reaches_caller) {
      EXPECT_EQ(after, hook_line + c.closing);
    } else {
      EXPECT_EQ(after, "");
    }
    EndSession();
  }
}

// The hook's waits are bounded on the kit's clock: a key wait, a line and a
// pause with a caller who types nothing all end within kEndHookTime, and
// the end goes on with its own exit code.
TEST_F(EndHookTest, TheHooksWaitsEndWithinItsTime) {
  struct Case {
    const char* what;
    std::function<void()> wait;
  };
  const Case cases[] = {
      {"GetKey", [] { GetKey(); }},
      {"InputLine", [] { InputLine(7, 10, 0, "", 7, "", "Name: "); }},
      {"EditLine", [] { EditLine(LineEditOptions{.prompt = "Name: ", .initial = "Pat"}); }},
      {"PressAnyKey", [] { PressAnyKey(); }},
      {"a pause", [] { PauseSeconds(60); }},
      {"WaitKey", [] { WaitKey(std::chrono::milliseconds(60000)); }},
      {"several waits in turn",
       [] {
         GetKey();
         PauseSeconds(60);
         InputLine(7, 10, 0, "", 7, "", "Name: ");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBoardFiles("30");
    int64_t hook_took = -1;
    const int code = RunProgram([&] {
      SetEndHook([&](const SessionEnd&) {
        const int64_t start = fake_.clock.NowMs();
        c.wait();
        hook_took = fake_.clock.NowMs() - start;
      });
      DoorInit("DOOR.CFG");
      ExitDoor(4);
    });
    EXPECT_EQ(code, 4);
    EXPECT_GE(hook_took, 0);
    EXPECT_LE(hook_took, kEndHookTime.count());
    EndSession();
  }
}

// The hook's output to a line that is slow to take it waits within the
// hook's time, also at a time limit already spent; a line that takes
// nothing has it dropped when that time is up, and the end goes on.
TEST_F(EndHookTest, TheHooksOutputWaitsForASlowLineWithinItsTime) {
  struct Case {
    const char* what;
    int64_t room_after_ms;  // -1: never
    bool reaches_caller;
  };
  const Case cases[] = {
      {"a line that takes the text after 500 ms", 500, true},
      {"a line that takes nothing", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndSession();
    testing::FakeLineOpener lines(fake_.clock);
    lines.AddSocket(4);
    Platform platform = fake_.platform();
    platform.lines = &lines;
    UsePlatform(platform);
    WriteFile("door.cfg", std::string(kConfig).replace(std::string(kConfig).find("DOOR.SYS"), 8, "DOOR32.SYS"));
    WriteFile("DOOR32.SYS", "2\n4\n38400\nTest BBS\n1\nPat Quill\npq\n100\n1\n1\n1");
    int64_t hook_took = -1;
    EXPECT_EQ(RunProgram([&] {
                SetEndHook([&](const SessionEnd&) {
                  lines.line().TakeOnly(0);
                  if (c.room_after_ms >= 0) lines.line().TakeAgainAfter(c.room_after_ms);
                  const int64_t start = fake_.clock.NowMs();
                  PrintText(7, 1, "Saving your game.");
                  hook_took = fake_.clock.NowMs() - start;
                });
                DoorInit("DOOR.CFG");
                for (;;) GetKey();
              }),
              3);
    EXPECT_LE(hook_took, kEndHookTime.count());
    const std::string& seen = lines.line().output();
    EXPECT_EQ(seen.find("Saving your game.\r\n") != std::string::npos, c.reaches_caller) << seen;
    EXPECT_EQ(seen.ends_with("Returning to the Wren Valley\r\n"), c.reaches_caller) << seen;
  }
}

// With the caller gone, every wait in the hook returns at once.
TEST_F(EndHookTest, AfterAHangUpTheHooksWaitsReturnAtOnce) {
  WriteBoardFiles("30");
  fake_.console.EndInput();
  int64_t hook_took = -1;
  std::string typed = "not asked";
  EXPECT_EQ(RunProgram([&] {
              SetEndHook([&](const SessionEnd&) {
                const int64_t start = fake_.clock.NowMs();
                EXPECT_EQ(GetKey(), "");
                EXPECT_EQ(WaitKey(std::chrono::milliseconds(3000)), std::nullopt);
                typed = InputLine(7, 10, 0, "", 7, "", "Name: ");
                PressAnyKey();
                PauseSeconds(3);
                hook_took = fake_.clock.NowMs() - start;
              });
              DoorInit("DOOR.CFG");
              for (;;) GetKey();
            }),
            7);
  EXPECT_EQ(hook_took, 0);
  EXPECT_EQ(typed, "");
  EXPECT_EQ(output().find("Name: "), std::string::npos);
}

// What the hook does to end itself early leaves the end as it was: ExitDoor
// and a kit error end the hook (the error written down), an exception is
// written as a run-time error line. The hook runs once.
TEST_F(EndHookTest, TheHookEndingItselfKeepsTheEndsExitCode) {
  struct Case {
    const char* what;
    std::function<void()> in_hook;
    const char* error_file;
  };
  const Case cases[] = {
      {"ExitDoor", [] { ExitDoor(9); }, ""},
      {"a kit error", [] { PrintFile(-2, "GONE.ANS"); },
       "Error # 8 occured within the PrintFile SUB.\r\n      * GONE.ANS file not found.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, node 3, caller Pat Quill\r\n"},
      {"an exception", [] { throw std::runtime_error("cannot write SCORES.DAT: No space left on device"); },
       "Error 20 - The end hook failed: cannot write SCORES.DAT: No space left on device. MM-DD-YYYY HH:MM:SS\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files().Remove("test.err");
    fake_.console.ClearOutput();
    WriteBoardFiles("30");
    int calls = 0;
    bool after_ran = false;
    EXPECT_EQ(RunProgram([&] {
                SetEndHook([&](const SessionEnd&) {
                  ++calls;
                  c.in_hook();
                  after_ran = true;
                });
                DoorInit("DOOR.CFG");
                ExitDoor(2);
              }),
              2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(after_ran);
    EXPECT_EQ(MaskStamps(ReadFile("test.err")), c.error_file);
    EXPECT_TRUE(output().ends_with("\r\nReturning to the Wren Valley\r\n")) << output();
    EndSession();
  }
}

// No hook for ends before DoorInit has returned, nor after the door's own
// exception has left the body (what the hook refers to is gone).
TEST_F(EndHookTest, NotRunBeforeDoorInitReturnsNorForTheDoorsOwnException) {
  WriteBoardFiles("30");
  int calls = 0;
  EXPECT_EQ(RunProgram([&] {
              SetEndHook([&](const SessionEnd&) { ++calls; });
              DoorInit("MISSING.CFG");
            }),
            4);
  EXPECT_EQ(RunProgram([&] {
              SetEndHook([&](const SessionEnd&) { ++calls; });
              DoorInit("DOOR.CFG");
              throw std::runtime_error("cannot read SCORES.DAT");
            }),
            kRunTimeErrorExitCode);
  EndSession();
  // The hook of the run before is gone: a new run's end calls nothing.
  EXPECT_EQ(RunProgram([&] {
              DoorInit("DOOR.CFG");
              ExitDoor(0);
            }),
            0);
  EXPECT_EQ(calls, 0);
}

TEST(EndReasonName, EachReasonHasItsName) {
  EXPECT_STREQ(EndReasonName(EndReason::kDoorExit), "door exit");
  EXPECT_STREQ(EndReasonName(EndReason::kSysopExit), "sysop exit");
  EXPECT_STREQ(EndReasonName(EndReason::kHangUp), "hang-up");
  EXPECT_STREQ(EndReasonName(EndReason::kTimeLimit), "time limit");
  EXPECT_STREQ(EndReasonName(EndReason::kKeyboardLimit), "keyboard limit");
  EXPECT_STREQ(EndReasonName(EndReason::kKitError), "kit error");
}

}  // namespace
}  // namespace doorkit
