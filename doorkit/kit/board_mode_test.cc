// The kit in board mode, in-process: drop files, the caller's line on
// standard input and output, on a socket or a serial port, time limits and
// carrier loss, against a fake clock, console and line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/program.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/key_decoder.h"
#include "doorkit/session/session.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"
#include "doorkit/testing/log_text.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using testing::MaskStamps;

using testing::FakeLine;
using testing::FakeLineOpener;

// The base configuration, with no DOORFILE= line: WriteConfig adds one, and a test that writes
// this text as it stands gets a door without a drop file. SYSOPF= and SYSOPL= are joined in
// capitals into the default answer of the name question, "SAM SYSOP", and BBSNAME= turns up in the
// text the caller gets when the door ends.
constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

// A 52-line DOOR.SYS for a caller on COM1.
std::string DoorSys(const std::string& port, const std::string& minutes, const std::string& graphics,
                    const std::string& name = "Pat Quill") {
  // Lines are found by number, so the file is built by counting to 52, with nothing but CR LF for
  // the lines a test does not set. The node is among those empty lines, which is why the error
  // reports expected below say "no node in the drop file". Empty `minutes` or `graphics` keep
  // their line, so the later fields do not move up.
  std::string text;
  for (int line = 1; line <= 52; ++line) {
    std::string value;
    if (line == 1) value = port;
    if (line == 2 || line == 5) value = "38400";
    if (line == 10) value = name;
    if (line == 19) value = minutes;
    if (line == 20) value = graphics;
    text += value + "\r\n";
  }
  return text;
}

std::string Door32Sys(int comm_type, int handle, int emulation) {
  return std::to_string(comm_type) + "\n" + std::to_string(handle) + "\n38400\nTest BBS\n1\nPat Quill\npq\n100\n30\n" +
         std::to_string(emulation) + "\n1";
}

// Runs the real DoorInit against a fake console, clock and line. A test sets up the console and
// line first, then writes the files and starts a session, since DoorInit opens the line and reads
// the configuration as it runs. A test that starts several sessions calls DiscardSession between
// them. The console stands for standard input and output; a socket or serial caller types and
// reads through line() instead.
class BoardModeTest : public testing::KitFixture {
 protected:
  // The base fixture is set up first, and the platform with this class's line opener is then put
  // in. Until a test asks for a terminal, the console is not one, so a caller on a socket or port
  // leaves output() empty.
  void SetUp() override {
    KitFixture::SetUp();
    UseConsole(false);
  }

  // The console as a terminal of the sysop's (a local view) with `rows`
  // rows (0: unknown), or not.
  void UseConsole(bool terminal, int rows = 0) {
    // Both values are kept so that NewLine can repeat the call with the same console. The platform
    // is built afresh from the fake one, so a row count from an earlier call does not linger: with
    // `rows` 0 no console_rows function is set here.
    terminal_ = terminal;
    rows_ = rows;
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    platform.console_is_terminal = terminal;
    if (rows > 0) platform.console_rows = [rows] { return rows; };
    UsePlatform(platform);
  }
  // A fresh line for the next session.
  void NewLine() {
    // The platform holds a plain pointer to the opener, and the assignment destroys the old one,
    // so UseConsole has to run again to hand over the new pointer. Sockets, planned failures,
    // counters and a dropped carrier go with the old opener. The tests discard their session
    // before they come here.
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    UseConsole(terminal_, rows_);
  }

  // Writes the drop file and a configuration naming it (plus `extra`), and
  // starts the door in board mode.
  void StartBoard(const std::string& drop_name, const std::string& drop_contents, const std::string& extra = "") {
    WriteConfig(drop_name, drop_contents, extra);
    DoorInit("DOOR.CFG");
  }
  // As StartBoard, but for a start that may end the program: the result is the exit code, or -1
  // when DoorInit came back and the session is running.
  int RunBoard(const std::string& drop_name, const std::string& drop_contents, const std::string& extra = "") {
    WriteConfig(drop_name, drop_contents, extra);
    return Run([] { DoorInit("DOOR.CFG"); });
  }
  void WriteConfig(const std::string& drop_name, const std::string& drop_contents, const std::string& extra) {
    // Empty contents write no drop file while the configuration still names it, which is how a
    // missing drop file is set up. The configuration is written as door.cfg and asked for as
    // DOOR.CFG, so a start through here also depends on the look-up without regard to case.
    if (!drop_contents.empty()) WriteFile(drop_name, drop_contents);
    WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/" + drop_name + "\r\n" + extra);
  }

  std::string ErrorFile() const { return ReadFile("test.err"); }
  // Dereferences the active session, so it may be used only between a DoorInit that returned and
  // DiscardSession.
  Session& session() { return *ActiveSession(); }
  FakeLine& line() { return lines_->line(); }
  FakeLineOpener& lines() { return *lines_; }

  // Owned by the fixture and lent to the platform as a plain pointer. The initialiser uses
  // fake_.clock, which exists by then because the base class is constructed before this member.
  std::unique_ptr<FakeLineOpener> lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
  bool terminal_ = false;
  int rows_ = 0;
};

TEST_F(BoardModeTest, EachFormatGivesTheCallerTheirAnsiAndTheirTime) {
  struct Case {
    const char* name;
    std::string contents;
    std::string caller;
    int ansi;
    int64_t time_limit;
  };
  // The time is in minutes in some formats and in seconds in others: DORINFO1.DEF's last line, 9,
  // gives 540 seconds, while CHAIN.TXT's 95.5 is already seconds and is cut to 95. CHAIN.TXT also
  // gives the name from its second line, "PQ", not the fuller one on the third. DOOR.SYS and
  // door.sys lie side by side after the second case; the 720 seconds expected there show that the
  // exact name is matched before the one in other case.
  const Case cases[] = {
      {"DOOR.SYS", DoorSys("COM1:", "30", "GR"), "Pat Quill", kTrue, 1800},
      {"door.sys", DoorSys("COM1:", "12", "NG"), "Pat Quill", kFalse, 720},
      {"DORINFO1.DEF", "B\r\nS\r\nL\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nPAT\r\nQUILL\r\nX\r\n2\r\n20\r\n9\r\n",
       "PAT QUILL", kTrue, 540},
      {"CHAIN.TXT", "1\nPQ\nPat Quill\n\n\n\n\n\n\n\n\n\n\n0\n1\n  95.5\n\n\n\n2400\n1\n", "PQ", kFalse, 95},
      {"door32.sys", Door32Sys(0, 0, 1), "Pat Quill", kTrue, 1800},
      // not said: plain, no limit of its own
      {"DOOR.SYS", DoorSys("COM1:", "", ""), "Pat Quill", kFalse, kMaxSecondsLeft},
  };
  for (const Case& c : cases) {
    StartBoard(c.name, c.contents);
    EXPECT_FALSE(session().local) << c.name;
    EXPECT_EQ(session().caller_name, c.caller) << c.name;
    EXPECT_EQ(Ansi(), c.ansi) << c.name;
    EXPECT_EQ(session().TimeLimitSeconds(), c.time_limit) << c.name;
    // None of the files carries a keyboard limit, so this is the default without a KBTIME= line:
    // five minutes, in milliseconds, whatever time the caller has left.
    EXPECT_EQ(session().KeyboardLimitMs(), 300 * 1000) << c.name;
    EXPECT_EQ(lines().serial_attempts(), 0) << c.name;  // COM1 in the file opens no port
    EXPECT_EQ(output(), "") << c.name;                  // no name question for a board caller
    DiscardSession();
  }
}

TEST_F(BoardModeTest, MaxTimeAndTheCallersTimeTheSmallerCounts) {
  // MAXTIME= is in minutes and lowers the caller's time but never raises it: 30 minutes against 10
  // gives 600 seconds, and 5 against 10 gives 300. KBTIME=2 sets the keyboard limit apart from
  // both, to 120000 ms.
  StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "MAXTIME=10\r\n");
  EXPECT_EQ(session().TimeLimitSeconds(), 600);
  DiscardSession();
  StartBoard("DOOR.SYS", DoorSys("COM1:", "5", "GR"), "MAXTIME=10\r\nKBTIME=2\r\n");
  EXPECT_EQ(session().TimeLimitSeconds(), 300);
  EXPECT_EQ(session().KeyboardLimitMs(), 120 * 1000);
}

TEST_F(BoardModeTest, DropFileFoundWithoutRegardToCaseAndFromTheEnvironment) {
  MakeDirectory("Node7");
  WriteFile("Node7/Door.Sys", DoorSys("COM1:", "30", "GR", "Case Blind"));
  // The variable expands to NODE7 while the directory is Node7 and the file Door.Sys, so two
  // components of the path differ in case from what is on disk. The look-up has to go through the
  // path component by component; matching the file name alone would not find it.
  fake_.SetEnvironment("WREN_TEST_NODE", "NODE7");
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/%WREN_TEST_NODE%/DOOR.SYS\r\n");
  DoorInit("DOOR.CFG");
  EXPECT_EQ(session().caller_name, "Case Blind");
}

TEST_F(BoardModeTest, UsersSysReadsThePcboardSysBesideIt) {
  // A binary record of 128 bytes, its offsets counted from 0: the name starts at 84, and the
  // minutes are a 16-bit number with the low byte at 109, so 20 and 0 make 20 minutes, or 1200
  // seconds. With the two bytes taken the other way round they would be 5120 minutes, and the
  // limit would come out as the kit's maximum.
  std::string pcboard(128, ' ');
  pcboard[11] = 'Y';
  pcboard.replace(84, 9, "PAT QUILL");
  pcboard[109] = 20;
  pcboard[110] = 0;
  pcboard[125] = '1';
  WriteFile("PCBOARD.SYS", pcboard);
  // The text put into USERS.SYS is no valid record, so the name and time checked below can have
  // come only from the PCBOARD.SYS in the same directory.
  StartBoard("USERS.SYS", "not a PCBOARD.SYS record");
  EXPECT_EQ(session().caller_name, "PAT QUILL");
  EXPECT_EQ(session().TimeLimitSeconds(), 1200);
  DiscardSession();

  fake_.files().Remove("PCBOARD.SYS");
  // USERS.SYS is there, yet the start ends with 2, and the report names PCBOARD.SYS, the file that
  // was looked for. No caller had been read by then, so the report's last line says so.
  EXPECT_EQ(RunBoard("USERS.SYS", "x"), 2);
  EXPECT_EQ(MaskStamps(ErrorFile()),
            "Error # 2 occured within the DoorInit SUB.\r\n      * " + dir() +
                "/PCBOARD.SYS file not found.\r\n  At MM-DD-YYYY HH:MM:SS, no drop file, caller not known yet\r\n");
}

TEST_F(BoardModeTest, FilesWithoutAKnownLayoutAreReadAsDirect) {
  // EXITINFO.BBS is not among the kit's format names at all; the other names are known but have no
  // known layout. Each file is filled with a good DOOR.SYS of 1 minute and no graphics, so a field
  // read by mistake would show at once as a 60-second limit or as ANSI off.
  for (const char* name : {"AUNTIE.SYS", "UBBS.SYS", "STANDARD.SYS", "EXITINFO.BBS"}) {
    // DoorInit itself asks for the name here, so the Enter that takes the default has to be
    // waiting before the start.
    fake_.console.Type("\r");
    StartBoard(name, DoorSys("COM1:", "1", "NG"));
    EXPECT_TRUE(session().local) << name;
    EXPECT_EQ(Ansi(), kTrue) << name;
    EXPECT_EQ(session().caller_name, "SAM SYSOP") << name;
    EXPECT_EQ(session().TimeLimitSeconds(), kMaxSecondsLeft) << name;
    EXPECT_NE(output().find("Enter First & Last name to use (Default=SAM SYSOP): "), std::string::npos) << name;
    fake_.console.ClearOutput();
    DiscardSession();
  }
}

TEST_F(BoardModeTest, ALocalCallerInTheDropFileIsAtTheKeyboard) {
  // COM0: makes the session local, but the drop file still counts: its name is used without a
  // question, and its 45 minutes become 2700 seconds. The keyboard limit stays at the board's five
  // minutes too, unlike a DIRECT run at the keyboard, which gets the kit's maximum for both
  // limits.
  StartBoard("DOOR.SYS", DoorSys("COM0:", "45", "GR", "Sam Sysop"));
  EXPECT_TRUE(session().local);
  EXPECT_EQ(session().caller_name, "Sam Sysop");
  EXPECT_EQ(session().TimeLimitSeconds(), 2700);
  EXPECT_EQ(session().KeyboardLimitMs(), 300 * 1000);
  fake_.console.Type("\x1b[19~");
  EXPECT_EQ(Run([] {
              for (;;) GetKey();
            }),
            0);
}

TEST_F(BoardModeTest, APlainCallerNeverGetsAnEscapeByte) {
  StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "NG"));
  WriteFile("menu.ans", "\x1b[0;1;33mMenu\x1b[0m\r\n");
  // Each call from here to ExitDoor could put an escape sequence on the line: a clear screen, a
  // colour, a blink code inside the text, a coloured screen file, the editing of a prompt and the
  // closing text. Their output is gathered and searched once at the end, so a new sequence in any
  // of them fails the test.
  ClearScreen();
  PrintText(ColorAttr(14, 1), 1, "A\x1b[5mB");
  PrintText(-2, 0, "C");
  PrintFile(-2, "menu.ans");
  // The up arrow arrives as an escape sequence before the digit. The prompt must take it as one
  // key and drop it, leaving "7", and must not echo any part of it.
  fake_.console.Type("\x1b[A7\r");
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", "Number? "), "7");
  fake_.console.Type(" ");
  PressAnyKey();
  EXPECT_EQ(Run([] { ExitDoor(0); }), 0);
  EXPECT_EQ(output().find('\x1b'), std::string::npos) << output();
  EXPECT_NE(output().find("AB\r\nCMenu"), std::string::npos);
}

TEST_F(BoardModeTest, TheCallerGetsTheScreensBytesAsTheyStand) {
  StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"));
  // The bytes above 0x7F are CP437 box and shade characters and have to pass without any
  // conversion. The 0xFF is there because a telnet line doubles that byte; on standard output it
  // must stay single.
  WriteFile("main.ans", "\x1b[1;37;44m\xc9\xcd\xbb\xff\xb0\r\n");
  PrintFile(-2, "main.ans");
  EXPECT_EQ(output(), "\x1b[1;37;44m\xc9\xcd\xbb\xff\xb0\r\n");
}

TEST_F(BoardModeTest, TimeLeftRunsOutWithErrorThree) {
  StartBoard("DOOR.SYS", DoorSys("COM1:", "2", "GR"));
  const int64_t start = fake_.clock.NowMs();
  // Keys typed along the way do not stretch the session: they count against the five-minute
  // keyboard limit, while the 2 minutes from the drop file run on. The end comes at exactly 120000
  // ms, with the 5000 ms pause of the fatal error taken off the measured time.
  for (int i = 0; i < 10; ++i) fake_.console.TypeAfter(20000, "k");
  EXPECT_EQ(Run([] {
              for (;;) GetKey();
            }),
            3);
  EXPECT_EQ(fake_.clock.NowMs() - start - 5000, 120000);
  EXPECT_NE(output().find("Time limit exceeded!\r\n"), std::string::npos);
  EXPECT_EQ(MaskStamps(ErrorFile()),
            "Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"
            "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n");
}

TEST_F(BoardModeTest, ACallerGoneOnStandardIoEndsWithSevenAndNoPause) {
  struct Case {
    const char* what;
    std::function<void(testing::FakeConsole&)> hang_up;
    std::function<void()> wait;
    std::string log;
  };
  // The part named in the report depends on who notices the loss: a prompt waiting for input gives
  // its own name, while failing output is noticed below any named wait and is logged under
  // DoorKit. The hang-up comes last because a console that was hung up stays so for the sessions
  // after it.
  const Case cases[] = {
      {"input ends at a prompt", [](testing::FakeConsole& console) { console.EndInput(); },
       [] { InputLine(10, 0, 9876, "", 15, "", "Number? "); },
       "Error # 7 occured within the InputLine SUB.\r\n      * Carrier lost: the input has closed.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n"},
      {"output fails at the menu", [](testing::FakeConsole& console) { console.HangUp(); },
       [] { PrintText(7, 1, "menu"); },
       "Error # 7 occured within the DoorKit SUB.\r\n      * Carrier lost: the screen output failed.\r\n"
       "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"));
    c.hang_up(fake_.console);
    // Taken after the start, so that sleeps of DoorInit do not count. An unchanged value at the
    // end shows that the pause of a fatal error is skipped when nobody is left to read the
    // message.
    const int64_t slept = fake_.clock.slept_ms();
    EXPECT_EQ(Run(c.wait), 7) << c.what;
    EXPECT_EQ(MaskStamps(ErrorFile()), c.log) << c.what;
    EXPECT_EQ(fake_.clock.slept_ms(), slept) << c.what;
    DiscardSession();
  }
}

TEST_F(BoardModeTest, SocketHandedOverInDoor32CarriesTelnet) {
  // The socket has to exist before DoorInit, which tries the handle from the drop file while it
  // starts.
  lines().AddSocket(5);
  StartBoard("door32.sys", Door32Sys(2, 5, 1));
  EXPECT_EQ(lines().opened_socket(), 5);
  EXPECT_FALSE(session().local);

  // The caller's client offers echo and asks for binary, then types.
  line().caller().Type(std::string("\xff\xfb\x01\xff\xfd\x00", 6) +
                       "4\xff\xff"
                       "2\r");
  // A CR followed by NUL is telnet's way to send a bare CR. It answers the second prompt with an
  // empty line.
  line().caller().Type(std::string("\r\0", 2));
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", "Number? "),
            "4\xff"
            "2");
  EXPECT_EQ(InputLine(10, 0, 9876, "", 15, "", "Again? "), "");
  PrintText(-1, 0, "\xdb\xff\xdb");
  const std::string& sent = line().output();
  EXPECT_NE(sent.find("\xff\xfe\x01"), std::string::npos);                                // DONT ECHO
  // The door speaks first, offering WILL ECHO, WILL SUPPRESS-GO-AHEAD and WILL BINARY before it
  // has read anything, so these bytes must open the output. The replies to the client come later
  // and are searched for anywhere in it.
  EXPECT_TRUE(sent.starts_with(std::string("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00", 9)));  // the door's offers
  EXPECT_EQ(sent.find(std::string("\xff\xfc\x00", 3)), std::string::npos);  // DO BINARY accepted, not refused
  EXPECT_NE(sent.find("4\xff\xff"
                      "2\r\n"),
            std::string::npos);  // the echo, escaped
  EXPECT_NE(sent.find("\xdb\xff\xff\xdb"), std::string::npos);
  EXPECT_EQ(output(), "");  // the console is no terminal: nothing shown there
}

TEST_F(BoardModeTest, AHandleThatIsNoSocketLeavesTheCallerOnStandardIo) {
  // Handle 9 was never added as a socket. The session must still start, and as a remote one: the
  // fallback changes the channel, not who the caller is, so board rules go on applying on standard
  // input and output.
  StartBoard("door32.sys", Door32Sys(2, 9, 1));
  EXPECT_EQ(lines().opened_socket(), -1);
  EXPECT_FALSE(session().local);
  PrintText(-1, 0, "hello");
  EXPECT_EQ(output(), "hello");
  DiscardSession();

  // The drop file from the first half is still in place, so the DEBUG run meets the same bad
  // handle and has to explain the fallback in its report. Its exit code 7 is the normal end of a
  // DEBUG run here, not a lost carrier.
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/door32.sys\r\n");
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  EXPECT_NE(ErrorFile().find("  Note ............ DOOR32.SYS handle 9 is not an open socket: the caller is taken on "
                             "standard input and output\r\n"),
            std::string::npos)
      << ErrorFile();
  EXPECT_NE(ErrorFile().find("  Line ............ standard input and output\r\n"), std::string::npos);
}

TEST_F(BoardModeTest, SerialPortOnlyWhenTheConfigurationNamesOne) {
  struct Case {
    std::string extra;
    std::string device;
  };
  // A number n names /dev/ttyS(n-1), a path is taken as it stands, H3F8 is the I/O address of the
  // first PC port, and 0 means no port. The drop file says COM4 throughout, so /dev/ttyS3 would
  // show that the port was taken from the file. Only the speed, 38400, comes from there.
  const Case cases[] = {
      {"COMPORT=2\r\n", "/dev/ttyS1"},
      {"COMPORT=1\r\nIRQ=4\r\nFOSSIL=Y\r\n", "/dev/ttyS0"},
      {"COMPORT=/dev/ttyUSB0\r\n", "/dev/ttyUSB0"},
      {"COMPORT=H3F8\r\n", "/dev/ttyS0"},
      {"COMPORT=0\r\n", ""},
  };
  for (const Case& c : cases) {
    NewLine();
    StartBoard("DOOR.SYS", DoorSys("COM4:", "30", "GR"), c.extra);
    EXPECT_EQ(lines().opened_device(), c.device) << c.extra;
    if (!c.device.empty()) {
      EXPECT_EQ(lines().opened_speed(), 38400) << c.extra;
      PrintText(-1, 0, "on the port");
      EXPECT_EQ(line().output(), "on the port") << c.extra;
      EXPECT_EQ(output(), "") << c.extra;
    }
    DiscardSession();
  }
}

TEST_F(BoardModeTest, PortThatWillNotOpenIsErrorOneAfterTheRetries) {
  // More failures are planned than the kit will meet, so it gives up by itself: one attempt and 10
  // retries make 11. The sleeps add up to 15000 ms, a second before each retry and the 5-second
  // pause of the fatal error. The drop file was read before the port was tried, so the report can
  // already name the caller.
  lines().FailSerialOpens(100, EACCES);
  EXPECT_EQ(RunBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "COMPORT=1\r\n"), 1);
  EXPECT_EQ(lines().serial_attempts(), 11);
  EXPECT_EQ(MaskStamps(ErrorFile()),
            "Error # 1 occured within the DoorInit SUB.\r\n      * File sharing timeout error.\r\n"
            "  Error#: 13 (Permission denied) open /dev/ttyS0\r\n"
            "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n");
  EXPECT_EQ(fake_.clock.slept_ms(), 10 * 1000 + 5000);

  DiscardSession();
  // A fresh opener drops the failures left over from the first half. With 3 planned, the fourth
  // attempt succeeds and the session starts as if nothing had happened.
  NewLine();
  lines().FailSerialOpens(3, EBUSY);
  StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "COMPORT=1\r\n");
  EXPECT_EQ(lines().opened_device(), "/dev/ttyS0");
}

TEST_F(BoardModeTest, DirectUsesThePortWhenItHasCarrier) {
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=DIRECT\r\nCOMPORT=3\r\n");
  // With DIRECT there is no drop file to give a name, so the question goes out on the port. The
  // answer is queued on the line and not on the console, and has to be there before DoorInit asks.
  line().caller().Type("Robin Mare\r");
  DoorInit("DOOR.CFG");
  EXPECT_EQ(lines().opened_device(), "/dev/ttyS2");
  EXPECT_FALSE(session().local);
  EXPECT_EQ(session().caller_name, "Robin Mare");
  EXPECT_EQ(Ansi(), kTrue);
  EXPECT_EQ(session().KeyboardLimitMs(), 300 * 1000);
  EXPECT_TRUE(line().output().starts_with("Enter First & Last name to use (Default=SAM SYSOP): Robin Mare"));
}

// Nobody but the sysop at the keyboard: exactly a local run, the kit's 999
// minutes for both limits whatever MAXTIME= and KBTIME= say.
TEST_F(BoardModeTest, DirectWithoutCarrierOrPortIsLocal) {
  for (const std::string extra : {"DOORFILE=direct\r\nCOMPORT=3\r\n", "DOORFILE=DIRECT\r\n",
                                  "DOORFILE=DIRECT\r\nCOMPORT=3\r\nKBTIME=0\r\nMAXTIME=1\r\n"}) {
    NewLine();
    // The carrier is gone before the start, so even where COMPORT= names a port, no caller can be
    // on it. The name question then goes to the console, and so does the Enter below.
    line().DropCarrierAfter(0);
    WriteFile("door.cfg", std::string(kConfig) + extra);
    fake_.console.Type("\r");
    DoorInit("DOOR.CFG");
    EXPECT_TRUE(session().local) << extra;
    EXPECT_EQ(session().caller_name, "SAM SYSOP") << extra;
    EXPECT_EQ(session().TimeLimitSeconds(), kMaxSecondsLeft) << extra;
    EXPECT_EQ(session().KeyboardLimitMs(), kMaxSecondsLeft * 1000) << extra;
    DiscardSession();
  }
}

// A board caller from a drop file has the board's limits: KBTIME=0 ends the
// door at its first wait.
TEST_F(BoardModeTest, KeyboardLimitZeroEndsABoardSessionAtTheFirstCheck) {
  WriteFile("test.err", "");
  // -1 shows that DoorInit returned: a limit of zero does not stop the start. The first GetKey
  // finds it spent and ends with 3, under its own name in the report.
  EXPECT_EQ(RunBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "KBTIME=0\r\n"), -1);
  EXPECT_EQ(Run([] { GetKey(); }), 3);
  EXPECT_EQ(MaskStamps(ErrorFile()),
            "Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"
            "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller Pat Quill\r\n");
}

TEST_F(BoardModeTest, CarrierDropIsSeenWithinASecondAnywhere) {
  struct Case {
    const char* what;
    std::function<void()> wait;
    const char* part;
  };
  // These waits run on a serial port, whose carrier is looked at once a second. A drop at 2500 ms
  // falls between two looks, so it is noticed by the next one, at about 3000 ms.
  const Case cases[] = {
      {"at the menu",
       [] {
         for (;;) GetKey();
       },
       "GetKey SUB."},
      {"at a prompt", [] { InputLine(10, 0, 9876, "", 15, "", "Number? "); }, "InputLine SUB."},
      {"in a pause", [] { PauseSeconds(15); }, "Pause SUB."},
      {"in a pause with keys typed ahead", [] { PauseSeconds(15); }, "Pause SUB."},
  };
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    NewLine();
    StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "COMPORT=1\r\n");
    // The typed-ahead case is recognised by the words in its description, so rewording that text
    // would turn it into a second plain pause. The waiting keys must not keep a pause from looking
    // at the carrier.
    if (std::string(c.what).find("typed ahead") != std::string::npos) line().caller().Type("123");
    line().DropCarrierAfter(2500);
    const int64_t drop = line().drop_at_ms();
    EXPECT_EQ(Run(c.wait), 7) << c.what;
    // The bound also shows that the caller's end has no 5-second error pause, which would
    // overshoot it; the check after it rules out an end before the drop.
    EXPECT_LE(fake_.clock.NowMs() - drop, 1000) << c.what;
    EXPECT_GE(fake_.clock.NowMs(), drop) << c.what;
    EXPECT_TRUE(ErrorFile().starts_with(std::string("Error # 7 occured within the ") + c.part + "\r\n")) << ErrorFile();
    DiscardSession();
  }
}

// How a door idles on each kind of line: the sleeps the kit asks for while
// nothing happens. A line that reports its own hang-up is never woken to be
// looked at; a serial port's carrier is looked at once a second.
enum class LineKind { kStandardIo, kSocket, kSerial };

struct IdleLine {
  const char* what;
  LineKind kind;
};

// The order matters to the run-time error test, which walks this table backwards to reach standard
// I/O last.
constexpr IdleLine kIdleLines[] = {
    {"standard I/O", LineKind::kStandardIo},
    {"socket", LineKind::kSocket},
    {"serial port", LineKind::kSerial},
};

class IdleWaitTest : public BoardModeTest {
 protected:
  // Starts a session with 30 minutes left and the default five-minute keyboard limit, so an idle
  // wait meets the keyboard limit first. The recorded waits are cleared last, after DoorInit, so
  // that the counts in the tests cover nothing but the waits they cause themselves.
  void StartOn(LineKind kind) {
    WriteFile("test.err", "");
    NewLine();
    switch (kind) {
      case LineKind::kStandardIo: StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR")); break;
      case LineKind::kSocket:
        lines().AddSocket(4);
        StartBoard("door32.sys", Door32Sys(2, 4, 1));
        break;
      case LineKind::kSerial: StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "COMPORT=1\r\n"); break;
    }
    fake_.ClearWaits();
  }
  // The waits for input, and those for a hang-up alone (pauses).
  std::vector<testing::FakeWait> Waits(bool for_input) const {
    std::vector<testing::FakeWait> found;
    for (const testing::FakeWait& wait : fake_.waits()) {
      if (wait.for_input == for_input) found.push_back(wait);
    }
    return found;
  }
};

TEST_F(IdleWaitTest, AnIdleMenuSleepsToTheKeyboardLimitWakingOnlyForASerialCarrier) {
  for (const IdleLine& line_kind : kIdleLines) {
    StartOn(line_kind.kind);
    const int64_t start = fake_.clock.NowMs();
    EXPECT_EQ(Run([] {
                for (;;) GetKey();
              }),
              3)
        << line_kind.what;
    EXPECT_TRUE(ErrorFile().starts_with("Error # 3 occured within the GetKey SUB.\r\n      * Time limit exceeded!\r\n"))
        << line_kind.what << ": " << ErrorFile();
    const std::vector<testing::FakeWait> waits = Waits(true);
    int64_t slept = 0;
    for (const testing::FakeWait& wait : waits) slept += wait.slept_ms;
    EXPECT_EQ(slept, 300000) << line_kind.what;
    // The same 300000 ms are slept on every kind of line, cut differently: a serial port is looked
    // at each second, which gives 300 waits, while the other lines sleep once for the whole limit.
    // A wake-up without a reason would show as an extra entry.
    if (line_kind.kind == LineKind::kSerial) {
      ASSERT_EQ(waits.size(), 300u) << line_kind.what;
      for (const testing::FakeWait& wait : waits) EXPECT_EQ(wait.timeout_ms, kCarrierCheckMs) << line_kind.what;
    } else {
      ASSERT_EQ(waits.size(), 1u) << line_kind.what;
      EXPECT_EQ(waits[0].timeout_ms, 300000) << line_kind.what;
    }
    // The fatal error's pause, watching the line the same way.
    EXPECT_EQ(fake_.clock.NowMs() - start, 300000 + kFatalPauseMs) << line_kind.what;
    // The pause before a fatal end does not wait for input, so it is counted apart: 5 looks at the
    // carrier of a second each on a serial port, one sleep elsewhere.
    EXPECT_EQ(Waits(false).size(), line_kind.kind == LineKind::kSerial ? 5u : 1u) << line_kind.what;
    DiscardSession();
  }
}

TEST_F(IdleWaitTest, SleepsEndAtTheNearestDeadline) {
  struct Case {
    const char* what;
    std::string extra;
    bool key_after_30_seconds;
    std::function<void()> wait;
    int64_t first_sleep_ms;
  };
  // The key case shows where the count starts: the key comes at 30 seconds, a pause of 10 seconds
  // follows, and 120 less 10 leaves 110000 ms. Counting from the start of the session would leave
  // 80000, and letting the pause renew the limit would give 120000. With MAXTIME=1 the 60 seconds
  // of session time come before the five-minute keyboard limit.
  const Case cases[] = {
      {"the keyboard limit", "KBTIME=2\r\n", false, [] { GetKey(); }, 120000},
      {"the time limit before the keyboard limit", "MAXTIME=1\r\n", false, [] { GetKey(); }, 60000},
      {"the keyboard limit counted from the last key", "KBTIME=2\r\n", true, [] { GetKey(); }, 110000},
      {"a pause", "", false, [] { PauseSeconds(15); }, 15000},
      {"a prompt's wait", "", false, [] { InputLine(10, 0, 9876, "", 15, "", "Number? "); }, 300000},
      {"a timed question", "", false, [] { ActiveSession()->WaitForKey(2500, "DoorInit SUB."); }, 2500},
  };
  for (const Case& c : cases) {
    // A serial port is left out: its first sleep is a second long whatever the deadline is, so it
    // could not tell these cases apart.
    for (LineKind kind : {LineKind::kStandardIo, LineKind::kSocket}) {
      WriteFile("test.err", "");
      NewLine();
      if (kind == LineKind::kSocket) {
        lines().AddSocket(4);
        StartBoard("door32.sys", Door32Sys(2, 4, 1), c.extra);
      } else {
        StartBoard("DOOR.SYS", DoorSys("COM1:", "30", "GR"), c.extra);
      }
      if (c.key_after_30_seconds) {
        (kind == LineKind::kSocket ? line().caller() : fake_.console).TypeAfter(30000, "x");
        EXPECT_EQ(GetKey(), "x") << c.what;
        PauseSeconds(10);
      }
      fake_.ClearWaits();
      // The exit code is not looked at, because some of these waits end the program and others
      // return. What counts is the first sleep: it must have been asked for up to the deadline and
      // slept in full.
      Run(c.wait);
      ASSERT_FALSE(fake_.waits().empty()) << c.what;
      EXPECT_EQ(fake_.waits()[0].timeout_ms, c.first_sleep_ms) << c.what;
      EXPECT_EQ(fake_.waits()[0].slept_ms, c.first_sleep_ms) << c.what;
      DiscardSession();
    }
  }
}

TEST_F(IdleWaitTest, AHalfArrivedEscapeSequenceWakesTheWaitOnlyForItsRest) {
  StartOn(LineKind::kSocket);
  line().caller().Type("\x1b");
  EXPECT_EQ(GetKey(), "\x1b");
  // The first wait ends at once with the ESC. That byte may begin a longer sequence, so a second,
  // short wait is made for the rest; when nothing follows, the ESC is handed out as a key of its
  // own.
  ASSERT_EQ(fake_.waits().size(), 2u);
  EXPECT_EQ(fake_.waits()[0].slept_ms, 0);  // the bytes were there
  EXPECT_EQ(fake_.waits()[1].timeout_ms, kEscapeWaitMs);
}

TEST_F(IdleWaitTest, ASocketHangingUpEndsTheWaitAtTheMomentItDrops) {
  struct Case {
    const char* what;
    std::function<void()> wait;
    const char* part;
    bool for_input;
  };
  const Case cases[] = {
      {"at the menu",
       [] {
         for (;;) GetKey();
       },
       "GetKey SUB.", true},
      {"at a prompt", [] { InputLine(10, 0, 9876, "", 15, "", "Number? "); }, "InputLine SUB.", true},
      {"in a pause", [] { PauseSeconds(15); }, "Pause SUB.", false},
  };
  for (const Case& c : cases) {
    StartOn(LineKind::kSocket);
    line().DropCarrierAfter(2500);
    const int64_t drop = line().drop_at_ms();
    EXPECT_EQ(Run(c.wait), 7) << c.what;
    // Equality, where the serial test allows a second: a socket reports its own hang-up, so the
    // sleep ends at that instant. It also shows that no error pause was made after it.
    EXPECT_EQ(fake_.clock.NowMs(), drop) << c.what;
    ASSERT_EQ(fake_.waits().size(), 1u) << c.what;  // one sleep, ended by the hang-up
    EXPECT_EQ(fake_.waits()[0].for_input, c.for_input) << c.what;
    EXPECT_TRUE(ErrorFile().starts_with(std::string("Error # 7 occured within the ") + c.part + "\r\n")) << ErrorFile();
    DiscardSession();
  }
}

// A run-time error (a board file that failed) on each kind of line: with
// the caller there it is error 20; once the line has dropped it is the
// kit's carrier lost, as every wait finds it, the failure below the
// carrier's line. The standard I/O caller's hang-up lasts, so it comes last.
TEST_F(IdleWaitTest, ARunTimeErrorOnALineThatHasDroppedEndsAsCarrierLost) {
  static constexpr char kFailure[] = "UsersWriteClose: cannot close /bbs/MWORK/USERS.DAT: File descriptor in bad state";
  for (auto line_kind = std::rbegin(kIdleLines); line_kind != std::rend(kIdleLines); ++line_kind) {
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(std::string(line_kind->what) + (dropped ? ", dropped" : ", there"));
      StartOn(line_kind->kind);
      // The two kinds of loss are made in different places: the standard I/O caller is the console
      // itself, the others hang on the line. In both cases no wait runs before the failure is
      // thrown, so RunProgram has to look at the line on its own.
      if (dropped && line_kind->kind == LineKind::kStandardIo) fake_.console.HangUp();
      if (dropped && line_kind->kind != LineKind::kStandardIo) line().DropCarrierAfter(0);
      const int code = RunProgram([] { throw std::runtime_error(kFailure); });
      const std::string log = MaskStamps(ErrorFile());
      if (dropped) {
        EXPECT_EQ(code, 7);
        EXPECT_TRUE(
            log.starts_with("Error # 7 occured within the DoorKit SUB.\r\n"
                            "      * Carrier lost: the line has hung up.\r\n"
                            "      * A board file failed meanwhile: " +
                            std::string(kFailure) + ".\r\n  At MM-DD-YYYY HH:MM:SS, "))
            << log;
      } else {
        EXPECT_EQ(code, kRunTimeErrorExitCode);
        EXPECT_EQ(log, "Error 20 - " + std::string(kFailure) + ". MM-DD-YYYY HH:MM:SS\r\n");
      }
      DiscardSession();
    }
  }
}

// A door that waits on something outside the kit says what; the report of
// a caller gone meanwhile names it on a detail line after the carrier's.
TEST_F(IdleWaitTest, APauseNamesWhatTheDoorWaitsForWhenTheCallerGoes) {
  struct Case {
    const char* what;
    std::function<void()> wait;
    std::string details;
  };
  const Case cases[] = {
      {"waiting for a lock", [] { PauseMilliseconds(5000, "the lock of USERS.DAT record 2 (/bbs/MWORK/USERS.DAT)"); },
       "      * Carrier lost: the line has hung up.\r\n"
       "      * Waiting for the lock of USERS.DAT record 2 (/bbs/MWORK/USERS.DAT).\r\n"},
      {"nothing named", [] { PauseMilliseconds(5000); }, "      * Carrier lost: the line has hung up.\r\n"},
  };
  for (const Case& c : cases) {
    StartOn(LineKind::kSocket);
    line().DropCarrierAfter(2500);
    EXPECT_EQ(Run(c.wait), 7) << c.what;
    // The next report line, "  At ", is part of the comparison, so a pause that names nothing is
    // also shown to add no empty or extra detail line.
    EXPECT_TRUE(ErrorFile().starts_with("Error # 7 occured within the Pause SUB.\r\n" + c.details + "  At "))
        << c.what << ": " << ErrorFile();
    DiscardSession();
  }
}

TEST_F(IdleWaitTest, APauseOnAQuietLineIsOneSleep) {
  for (const IdleLine& line_kind : kIdleLines) {
    StartOn(line_kind.kind);
    const int64_t slept_before = fake_.clock.slept_ms();
    PauseSeconds(15);
    // 15 looks at a serial carrier, one a second, against a single sleep on a line that reports
    // its hang-up. The total is 15000 ms either way, so cutting the pause up must not lengthen it.
    const size_t expected = line_kind.kind == LineKind::kSerial ? 15u : 1u;
    ASSERT_EQ(fake_.waits().size(), expected) << line_kind.what;
    for (const testing::FakeWait& wait : fake_.waits()) EXPECT_FALSE(wait.for_input) << line_kind.what;
    EXPECT_EQ(fake_.clock.slept_ms() - slept_before, 15000) << line_kind.what;
    DiscardSession();
  }
}

TEST_F(BoardModeTest, TheSysopsConsoleShowsTheCallersScreenAndKeepsF8) {
  UseConsole(true);
  lines().AddSocket(4);
  StartBoard("door32.sys", Door32Sys(2, 4, 1));
  PrintText(ColorAttr(14, 0), 1, "Seen on both");
  // After the door's five telnet offers of three bytes each.
  EXPECT_TRUE(line().output().substr(15).starts_with("\x1b[0;1;33;40mSeen on both\r\n"));
  EXPECT_NE(output().find("Seen on both"), std::string::npos);  // painted by the local view
  EXPECT_NE(output(), line().output());

  // Keys come from both; F8 from the caller is just a key, from the sysop it ends the door.
  line().caller().Type("\x1b[19~");
  fake_.console.Type("a");
  line().caller().Type("b\r");
  std::string keys;
  for (int i = 0; i < 4; ++i) keys += GetKey();
  EXPECT_EQ(keys, std::string(kF8) + "ab\r");
  // The same bytes that were an ordinary key on the caller's line end the door when they come from
  // the local keyboard, since TakeKey tests for F8 on that source alone.
  fake_.console.Type("\x1b[19~");
  EXPECT_EQ(Run([] {
              for (;;) GetKey();
            }),
            0);
  EXPECT_NE(line().output().find("Returning to the Wren Valley"), std::string::npos);
}

// The sysop's status line: on the local view's terminal when it has a row
// below the 25-row screen, never on the caller's line, its minutes kept
// current while the caller sits idle.
TEST_F(BoardModeTest, StatusLineOnTheSysopsScreenOnly) {
  struct Case {
    int rows;
    bool shown;
  };
  // The screen takes 25 rows, so 26 is the smallest terminal with a row to spare, and the status
  // line sits on row 26 even when there are 30. With 0 the height is unknown and nothing is drawn.
  const Case cases[] = {{25, false}, {26, true}, {30, true}, {0, false}};
  for (const Case& c : cases) {
    NewLine();
    UseConsole(true, c.rows);
    lines().AddSocket(4);
    // The output of earlier cases piles up in the console. Without this the last case would find
    // the status line of the 30-row one.
    fake_.console.ClearOutput();
    StartBoard("door32.sys", Door32Sys(2, 4, 1));  // Pat Quill, 30 minutes
    SetCallerSecurityLevel(20);
    PrintText(7, 1, "menu");
    EXPECT_EQ(output().find(" Testdoor   Pat Quill   Level 20   30 min left") != std::string::npos, c.shown) << c.rows;
    EXPECT_EQ(output().find("\x1b[26;1H") != std::string::npos, c.shown) << c.rows;
    // One wait of 150 seconds: the line changes at each minute within it.
    line().caller().TypeAfter(150000, "x");
    EXPECT_EQ(session().WaitForKey(-1, "GetKey SUB."), "x");
    EXPECT_EQ(output().find("29 min left") != std::string::npos, c.shown) << c.rows;
    EXPECT_EQ(output().find("28 min left") != std::string::npos, c.shown) << c.rows;
    EXPECT_EQ(line().output().find("min left"), std::string::npos) << c.rows;
    EXPECT_EQ(line().output().find("Testdoor"), std::string::npos) << c.rows;
    DiscardSession();
  }
}

TEST_F(BoardModeTest, TheSysopsKeyboardGoingAwayLeavesTheCallerOn) {
  UseConsole(true);
  lines().AddSocket(4);
  StartBoard("door32.sys", Door32Sys(2, 4, 1));
  // The closed keyboard must not be taken for a lost carrier. Take marks that source as not open
  // because the caller has a line of their own, and ReadKeys then waits on the caller's channel
  // alone, where the key arrives 3 seconds later.
  fake_.console.EndInput();
  line().caller().TypeAfter(3000, "z");
  std::string key;
  while (key.empty()) key = GetKey();
  EXPECT_EQ(key, "z");
}

// One wait watches the caller's line and the sysop's keyboard at once: each
// key is taken when it arrives, whichever source it comes from.
TEST_F(BoardModeTest, KeysFromTheLineAndTheKeyboardComeInTheOrderTheyArrive) {
  UseConsole(true);
  lines().AddSocket(4);
  StartBoard("door32.sys", Door32Sys(2, 4, 1));
  // The later key is queued first and on the other source, so the order of the results can come
  // only from the arrival times. The times checked below also show that neither source waits for
  // the other.
  line().caller().TypeAfter(5000, "c");
  fake_.console.TypeAfter(2000, "k");
  const int64_t start = fake_.clock.NowMs();
  struct Arrival {
    std::string key;
    int64_t at_ms;
  };
  std::vector<Arrival> arrivals;
  while (arrivals.size() < 2) {
    if (std::string key = session().WaitForKey(-1, "GetKey SUB.").value_or(""); !key.empty()) {
      arrivals.push_back({key, fake_.clock.NowMs() - start});
    }
  }
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0].key, "k");
  EXPECT_EQ(arrivals[0].at_ms, 2000);
  EXPECT_EQ(arrivals[1].key, "c");
  EXPECT_EQ(arrivals[1].at_ms, 5000);
}

// DOOR32.SYS as a board that runs its doors on a pty writes it: comm type
// 2 and handle -1. The report says what the file says, that the caller is
// on standard input and output, and that the handle is not used.
TEST_F(BoardModeTest, DebugReportDescribesADoor32WithoutASocket) {
  struct Case {
    int comm_type;
    int handle;
    const char* from_the_file;
    const char* note;
  };
  const Case cases[] = {
      {2, -1, "line DOOR32.SYS comm type 2 (telnet), handle -1 (remote, no COM port)",
       "  Note ............ DOOR32.SYS comm type 2 with handle -1: no socket was handed over, so the caller is on "
       "standard input and output (the board runs the door on its pty or pipe); the handle is not used\r\n"},
      {0, 5, "line DOOR32.SYS comm type 0 (local), handle 5 (remote, no COM port)",
       "  Note ............ DOOR32.SYS comm type 0 with handle 5: the caller is taken as remote on standard input "
       "and output, where most Linux boards run a door they give this file; the handle is not used (it is no open "
       "socket of the door)\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    WriteConfig("door32.sys", Door32Sys(c.comm_type, c.handle, 1), "");
    EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
    const std::string log = ErrorFile();
    EXPECT_NE(log.find(c.from_the_file), std::string::npos) << log;
    EXPECT_NE(log.find("  Line ............ standard input and output\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.note), std::string::npos) << log;
    EXPECT_NE(log.find("  Node ............ 1\r\n"), std::string::npos) << log;  // line 11
    EXPECT_EQ(log.find("COM0"), std::string::npos) << log;
    DiscardSession();
  }
}

// DOOR32.SYS comm type 0 whose handle is an open socket of the door beside
// its standard input and output, as WWIV's socket mode writes it: COMMTYPE0=
// decides where the caller is, and without SOCKET the error file says at
// once, so a caller who sees nothing is explained. A handle that is the
// standard input itself, or no socket, is the ordinary comm type 0.
TEST_F(BoardModeTest, CommType0NamingAnOpenSocketFollowsCommType0Setting) {
  struct Case {
    const char* what;
    const char* extra;
    std::vector<int> open_sockets;
    int handle;
    int opened_socket;  // -1: the caller on standard input and output
    const char* note;   // in the error file, or nullptr
  };
  const Case cases[] = {
      {"unset",
       "",
       {5},
       5,
       -1,
       "COMMTYPE0=STDIO, but DOOR32.SYS comm type 0 names handle 5, an open socket of the door, and the door "
       "talks on standard input and output: if the caller sees nothing, the board expects the door on that socket "
       "(WWIV's socket mode). Set COMMTYPE0=SOCKET, or run the door on standard I/O."},
      {"STDIO", "COMMTYPE0=STDIO\r\n", {5}, 5, -1, "COMMTYPE0=STDIO, but DOOR32.SYS comm type 0 names handle 5"},
      {"a value it does not know",
       "COMMTYPE0=SOCK\r\n",
       {5},
       5,
       -1,
       "COMMTYPE0=SOCK, but DOOR32.SYS comm type 0 names handle 5"},
      {"SOCKET", "COMMTYPE0=SOCKET\r\n", {5}, 5, 5, nullptr},
      {"socket in small letters", "COMMTYPE0 = socket\r\n", {5}, 5, 5, nullptr},
      {"SOCKET, the handle no socket", "COMMTYPE0=SOCKET\r\n", {}, 5, -1, nullptr},
      {"the handle is standard input", "", {0}, 0, -1, nullptr},
      {"standard input is a socket too", "", {0, 5}, 5, -1, nullptr},
      {"the handle no socket", "", {}, 7, -1, nullptr},
  };
  for (const Case& c : cases) {
    NewLine();
    fake_.console.ClearOutput();
    WriteFile("test.err", "");
    for (int fd : c.open_sockets) lines().AddSocket(fd);
    StartBoard("door32.sys", Door32Sys(0, c.handle, 1), c.extra);
    EXPECT_EQ(lines().opened_socket(), c.opened_socket) << c.what;
    EXPECT_FALSE(session().local) << c.what;
    PrintText(-1, 0, "hello");
    EXPECT_EQ(line().output().find("hello") != std::string::npos, c.opened_socket >= 0) << c.what;
    EXPECT_EQ(output().find("hello") != std::string::npos, c.opened_socket < 0) << c.what;
    const std::string log = ErrorFile();
    if (c.note == nullptr) {
      EXPECT_EQ(log, "") << c.what;
    } else {
      EXPECT_TRUE(log.starts_with("Note - the caller's line does not fit the door's settings\r\n      * ")) << log;
      EXPECT_NE(log.find(c.note), std::string::npos) << c.what << "\n" << log;
    }
    DiscardSession();
  }
}

// A board writes the drop file just before it starts the door: one written
// more than a minute before the start is noted in the error file (the door
// goes on with it), one whose time is not known or lies after the start is
// not.
TEST_F(BoardModeTest, ADropFileWrittenLongBeforeTheStartIsNoted) {
  constexpr int64_t kNotDated = INT64_MIN;
  struct Case {
    int64_t age_s;
    const char* age_text;  // nullptr: no note
  };
  const Case cases[] = {
      {kNotDated, nullptr},           {-600, nullptr},           {0, nullptr}, {60, nullptr}, {61, "1 min"},
      {3 * 3600 + 720, "3 h 12 min"}, {3 * 86400 + 5, "3 days"},
  };
  for (const Case& c : cases) {
    WriteFile("test.err", "");
    WriteConfig("DOOR.SYS", DoorSys("COM1:", "30", "GR"), "");
    if (c.age_s != kNotDated) fake_.files().SetModified(dir() + "/DOOR.SYS", fake_.clock.WallSeconds() - c.age_s);
    DoorInit("DOOR.CFG");
    EXPECT_FALSE(session().local);
    const std::string log = ErrorFile();
    if (c.age_text == nullptr) {
      EXPECT_EQ(log, "") << c.age_s;
    } else {
      EXPECT_NE(log.find("      * DOORFILE=" + dir() + "/DOOR.SYS, but that drop file was last written " + c.age_text +
                         " before the door started"),
                std::string::npos)
          << log;
      EXPECT_NE(log.find("  At "), std::string::npos) << log;
    }
    DiscardSession();
  }
}

TEST_F(BoardModeTest, DebugReportTellsWhatBoardModeWouldDo) {
  WriteFile("DOOR.SYS", DoorSys("COM2:", "30", "GR"));
  // The report works out what a board run would use: COMPORT=2 becomes /dev/ttyS1, the speed is
  // the drop file's, IRQ=3 shows as IR3, and 30 minutes are given as 1800 seconds.
  WriteFile("door.cfg", std::string(kConfig) + "DOORFILE=" + dir() + "/DOOR.SYS\r\nCOMPORT=2\r\nIRQ=3\r\n");
  fake_.console.Type("\r");
  EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7);
  const std::string log = ErrorFile();
  EXPECT_NE(log.find("  Drop file ....... " + dir() + "/DOOR.SYS (DOOR.SYS)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  From the file ... name \"Pat Quill\", ANSI yes, time left 1800 s, line remote, COM2, "
                     "speed 38400\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  Line ............ serial /dev/ttyS1 38400,N,8,1,IR3\r\n"), std::string::npos) << log;
  EXPECT_EQ(lines().serial_attempts(), 0);  // reported, not opened
}

// DEBUG with the drop file in place may be run by a board on the caller's
// own terminal: it asks nothing there and shows no status line, and the
// report names the drop file's caller. Without one it asks the name (the
// sysop's status line below), and on a terminal nobody reads it takes the
// sysop's after 20 seconds, so the report is written all the same.
TEST_F(BoardModeTest, DebugAsksNoNameWithTheDropFileInPlace) {
  enum class Drop { kPresent, kMissing, kNone };
  struct Case {
    const char* what;
    bool terminal;
    Drop drop;
    std::string keys;
    bool asked;
    const char* caller;
    int64_t elapsed_ms;  // the fatal error's 5-second pause included
  };
  // The name is asked when there is a terminal and no drop file to read, and not otherwise. When
  // nobody answers, the 20-second timeout is added to the 5 seconds of the final pause, so 25000
  // ms pass; a typed name costs no time on the fake clock.
  const Case cases[] = {
      {"a board's DEBUG on the caller's 30-row pty", true, Drop::kPresent, "", false, "Pat Quill", 5000},
      {"the drop file in place, no terminal", false, Drop::kPresent, "", false, "Pat Quill", 5000},
      {"no drop file, a terminal nobody reads", true, Drop::kNone, "", true, "SAM SYSOP", 20000 + 5000},
      {"the drop file missing, the sysop types a name", true, Drop::kMissing, "Ann Bee\r", true, "Ann Bee", 5000},
      {"no drop file, no terminal", false, Drop::kNone, "", false, "SAM SYSOP", 5000},
  };
  for (const Case& c : cases) {
    UseConsole(c.terminal, 30);
    fake_.console.ClearOutput();
    WriteFile("test.err", "");
    switch (c.drop) {
      case Drop::kPresent: WriteConfig("DOOR.SYS", DoorSys("COM1:", "30", "GR"), ""); break;
      // Naming GONE.SYS with empty contents leaves it unwritten. The DOOR.SYS of the earlier cases
      // is still on disk but is not named, so it must not be picked up. A board run would end with
      // 2 here; DEBUG carries on and ends with its usual 7.
      case Drop::kMissing: WriteConfig("GONE.SYS", "", ""); break;
      case Drop::kNone: WriteFile("door.cfg", kConfig); break;
    }
    fake_.console.Type(c.keys);
    const int64_t start = fake_.clock.NowMs();
    EXPECT_EQ(Run([] { DoorInit("DEBUG"); }), 7) << c.what;
    EXPECT_EQ(fake_.clock.NowMs() - start, c.elapsed_ms) << c.what;
    EXPECT_EQ(output().find("Enter First & Last name") != std::string::npos, c.asked) << c.what << output();
    // The timeout text belongs to the one case that asks and gets no keys; seeing it elsewhere
    // would mean a question put to nobody, or a typed name that was not taken.
    EXPECT_EQ(output().find("Timeout!") != std::string::npos, c.asked && c.keys.empty()) << c.what;
    // The status line is the sysop's, shown on the 30 rows while they are asked.
    EXPECT_EQ(output().find("min left") != std::string::npos, c.asked) << c.what;
    const std::string log = ErrorFile();
    EXPECT_NE(log.find("  DEBUG INFO\r\n"), std::string::npos) << c.what << log;
    EXPECT_NE(log.find("  Caller .......... " + std::string(c.caller) + "\r\n"), std::string::npos) << c.what << log;
    DiscardSession();
  }
}

}  // namespace
}  // namespace doorkit
