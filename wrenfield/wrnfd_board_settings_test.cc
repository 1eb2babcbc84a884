// End-to-end runs of the real wrnfd under each board behaviour that matters
// to TELNET= and CHARSET= (a socket of plain bytes labelled comm type 2,
// the caller's own telnet connection handed over, a pty with the board
// translating CP437 for a UTF-8 caller, a pty passing bytes as they are,
// WWIV's two chains: a pty relayed with 0xFF unescaped, and door32.sys comm
// type 0 naming the caller's socket),
// with the settings the board pages give for it and with the wrong ones:
// the exact bytes the caller's telnet client puts on the caller's terminal
// for the menu screen (its box lines, a 0xFF in it, the door's telnet
// offers), whether the client stays in character mode, and the note the
// door leaves in wrnfd.err.
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>

#include "doorcommon/testing/telnet_client_fixture.h"
#include "doorkit/cp437.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorcommon::testing::BoardBehaviour;
using doorcommon::testing::DoorUnderBoard;
using doorkit::testing::LoopbackBoard;
using doorkit::testing::PtyProcess;

constexpr char kMenuPrompt[] = "Your choice (1-6): ";
constexpr char kClosingLine[] = "Returning to the Wren Valley BBS";
// A byte telnet must escape, put into the menu screen between brackets.
constexpr char kMarkedFF[] = "[\xff]";
constexpr char kNoteHeading[] = "Note - the caller's line does not fit the door's settings";
constexpr char kTelnetNote[] = "TELNET=YES, but the first input on the caller's socket was keys";
constexpr char kCharsetNote[] = "CHARSET=UTF-8, but the caller's input held bytes that are no UTF-8";
// The door's first telnet offer (IAC WILL ECHO).
constexpr char kWillEcho[] = "\xff\xfb\x01";

// How the menu screen's CP437 reaches the caller's terminal.
enum class ScreenBytes {
  kCp437,      // as written
  kUtf8,       // each glyph from 0x80 up as UTF-8
  kUtf8Twice,  // converted to UTF-8 by the door, and each byte of that again by the board
  // As kCp437 and kUtf8, each line end CR CR LF: a relay that sends each LF
  // as CR LF (WWIV's STDIO chain).
  kCp437CrDoubled,
  kUtf8CrDoubled,
};

std::string AsUtf8(const std::string& cp437) {
  std::string utf8;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    utf8 += byte < 0x80 ? std::string(1, c) : std::string(doorkit::Cp437GlyphUtf8(byte));
  }
  return utf8;
}

std::string CrDoubled(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Encoded(const std::string& cp437, ScreenBytes how) {
  switch (how) {
    case ScreenBytes::kCp437: return cp437;
    case ScreenBytes::kUtf8: return AsUtf8(cp437);
    case ScreenBytes::kUtf8Twice: return AsUtf8(AsUtf8(cp437));
    case ScreenBytes::kCp437CrDoubled: return CrDoubled(cp437);
    case ScreenBytes::kUtf8CrDoubled: return CrDoubled(AsUtf8(cp437));
  }
  return cp437;
}

struct BoardSettingsCase {
  const char* name;
  BoardBehaviour board;
  const char* settings;        // lines added to DOOR.CFG
  bool utf8_caller;            // the caller's terminal, for the key typed
  ScreenBytes screen;          // the menu screen's box lines as the caller's terminal gets them
  const char* marked_ff;       // the screen's "[<0xFF>]" as the caller's terminal gets it
  const char* marked_ff_wire;  // and on the wire from a relaying board (nullptr: not checked)
  bool offers_shown;           // the door's telnet offers reach the terminal as text
  bool character_mode;         // the caller's client keeps character mode (no local echo, no Enter needed)
  const char* note;            // the note in wrnfd.err, or nullptr for none at all
};

// A non-ASCII key as the caller's terminal sends it: é.
std::string AccentedKey(bool utf8_caller) { return utf8_caller ? "\xc3\xa9" : "\x82"; }

// A failing case is named, not dumped as bytes.
void PrintTo(const BoardSettingsCase& c, std::ostream* out) { *out << c.name; }

const BoardSettingsCase kCases[] = {
    // Plain bytes on the socket: TELNET=NO is right. With YES the door's
    // offers show as text and each 0xFF doubled by the door is doubled
    // again by the board (four on the wire).
    {"PlainSocketTelnetNo", BoardBehaviour::kPlainSocket, "TELNET=NO\r\n", true, ScreenBytes::kCp437, "[\xff]",
     "[\xff\xff]", false, true, nullptr},
    {"PlainSocketTelnetYes", BoardBehaviour::kPlainSocket, "", true, ScreenBytes::kCp437, "[\xff\xff]",
     "[\xff\xff\xff\xff]", true, true, kTelnetNote},
    // The caller's own telnet: TELNET=YES (the default) is right. With NO
    // the client, offered nothing, stays in line mode (it echoes the keys
    // itself and sends them with Enter), and takes the screen's bare 0xFF
    // as a telnet command, eating the "]" after it.
    {"CallersTelnetTelnetYes", BoardBehaviour::kCallersTelnet, "", true, ScreenBytes::kCp437, "[\xff]", nullptr, false,
     true, nullptr},
    {"CallersTelnetTelnetNo", BoardBehaviour::kCallersTelnet, "TELNET=NO\r\n", true, ScreenBytes::kCp437, "[", nullptr,
     false, false, nullptr},
    // Handed over after the board's own negotiation, the client is in
    // character mode already, so with TELNET=NO only the 0xFF goes wrong.
    {"CallersTelnetNegotiatedTelnetYes", BoardBehaviour::kCallersTelnetNegotiated, "", true, ScreenBytes::kCp437,
     "[\xff]", nullptr, false, true, nullptr},
    {"CallersTelnetNegotiatedTelnetNo", BoardBehaviour::kCallersTelnetNegotiated, "TELNET=NO\r\n", true,
     ScreenBytes::kCp437, "[", nullptr, false, true, nullptr},
    // A board that translates: CHARSET= unset is right, for a UTF-8 caller
    // as for any. With UTF-8 the screen is converted twice, and the caller's
    // keys, converted to CP437 by the board, are no UTF-8.
    {"TranslatingPtyCharsetUnset", BoardBehaviour::kTranslatingPty, "", true, ScreenBytes::kUtf8, "[\xc2\xa0]",
     "[\xc2\xa0]", false, true, nullptr},
    {"TranslatingPtyCharsetUtf8", BoardBehaviour::kTranslatingPty, "CHARSET=UTF-8\r\n", true, ScreenBytes::kUtf8Twice,
     "[\xe2\x94\xac\xc3\xa1]", "[\xe2\x94\xac\xc3\xa1]", false, true, kCharsetNote},
    // A board that passes bytes as they are: CHARSET=UTF-8 for a UTF-8
    // caller, unset for a CP437 caller. The other way round the UTF-8
    // caller gets raw CP437 (no note: CP437 input is never wrong), and the
    // CP437 caller's keys are no UTF-8.
    {"BinaryPtyUtf8CallerCharsetUtf8", BoardBehaviour::kBinaryPty, "CHARSET=UTF-8\r\n", true, ScreenBytes::kUtf8,
     "[\xc2\xa0]", "[\xc2\xa0]", false, true, nullptr},
    {"BinaryPtyCp437CallerCharsetUnset", BoardBehaviour::kBinaryPty, "", false, ScreenBytes::kCp437, "[\xff]",
     "[\xff\xff]", false, true, nullptr},
    {"BinaryPtyUtf8CallerCharsetUnset", BoardBehaviour::kBinaryPty, "", true, ScreenBytes::kCp437, "[\xff]",
     "[\xff\xff]", false, true, nullptr},
    {"BinaryPtyCp437CallerCharsetUtf8", BoardBehaviour::kBinaryPty, "CHARSET=UTF-8\r\n", false, ScreenBytes::kUtf8,
     "[\xc2\xa0]", "[\xc2\xa0]", false, true, kCharsetNote},
    // WWIV's STDIO chain (CP437 to every caller, LF sent as CR LF, 0xFF
    // unescaped): CHARSET= unset is right for its CP437 callers. The bare
    // 0xFF eats the "]" after it whatever the setting (only keeping 0xFF
    // out of the screens helps); a UTF-8 terminal gets raw CP437 (no note),
    // and with UTF-8 a CP437 caller's keys are no UTF-8.
    {"WwivStdioCp437CallerCharsetUnset", BoardBehaviour::kWwivStdioPty, "", false, ScreenBytes::kCp437CrDoubled, "[",
     "[\xff]", false, true, nullptr},
    {"WwivStdioUtf8CallerCharsetUnset", BoardBehaviour::kWwivStdioPty, "", true, ScreenBytes::kCp437CrDoubled, "[",
     "[\xff]", false, true, nullptr},
    {"WwivStdioCp437CallerCharsetUtf8", BoardBehaviour::kWwivStdioPty, "CHARSET=UTF-8\r\n", false,
     ScreenBytes::kUtf8CrDoubled, "[\xc2\xa0]", "[\xc2\xa0]", false, true, kCharsetNote},
    // WWIV's DOOR32 chain with COMMTYPE0=SOCKET: the door is on the
    // caller's telnet connection, which the board negotiated; TELNET=YES
    // (the default) escapes the 0xFF, NO leaves it to eat the "]".
    {"WwivSocketCommType0Socket", BoardBehaviour::kWwivSocket, "COMMTYPE0=SOCKET\r\n", false, ScreenBytes::kCp437,
     "[\xff]", nullptr, false, true, nullptr},
    {"WwivSocketCommType0SocketTelnetNo", BoardBehaviour::kWwivSocket, "COMMTYPE0=SOCKET\r\nTELNET=NO\r\n", false,
     ScreenBytes::kCp437, "[", nullptr, false, true, nullptr},
};

class WrnfdBoardSettingsTest : public doorcommon::testing::TelnetClientTest,
                               public ::testing::WithParamInterface<BoardSettingsCase> {
 protected:
  void SetUp() override {
    TelnetClientTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string screen = Read("door/main.ans");
    const size_t eof = screen.find('\x1a');
    screen_ = screen.substr(0, eof);
    screen.insert(eof == std::string::npos ? screen.size() : eof, kMarkedFF);
    std::ofstream(DoorDir() + "/main.ans", std::ios::binary | std::ios::trunc) << screen;
  }

  static bool CallerSees(PtyProcess& client, DoorUnderBoard& door, const std::string& text, size_t from = 0) {
    for (int round = 0; round < 250; ++round) {
      if (client.WaitFor(text, 40, from)) return true;
      door.KeepLocalViewRead(10);
    }
    return false;
  }

  static bool InCharacterMode(const PtyProcess& client) {
    const termios settings = client.TerminalSettings();
    return (settings.c_lflag & ICANON) == 0 && (settings.c_lflag & ECHO) == 0;
  }

  std::string screen_;  // main.ans as written, before the marked 0xFF
  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_P(WrnfdBoardSettingsTest, CallerGetsTheseBytesAndTheErrorFileThisNote) {
  const BoardSettingsCase& c = GetParam();
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  std::unique_ptr<DoorUnderBoard> door = StartUnder(c.board, wrnfd_, socket, c.settings);

  // The whole menu screen, then a key outside ASCII (nothing on the menu)
  // and 6 to leave; Enter after them for a client left in line mode.
  const std::string expected_screen = Encoded(screen_, c.screen);
  const std::string screen_end = expected_screen.substr(expected_screen.rfind('\n') + 1) + c.marked_ff;
  ASSERT_TRUE(CallerSees(*client, *door, screen_end)) << client->output();
  EXPECT_EQ(InCharacterMode(*client), c.character_mode);
  client->Send(AccentedKey(c.utf8_caller) + "6" + (c.character_mode ? "" : "\r"));
  ASSERT_TRUE(CallerSees(*client, *door, kClosingLine)) << client->output();
  EXPECT_EQ(door->WaitForExit(), 0);

  std::string seen = client->output();
  // The screen's bytes exactly as the case says, up to its last line; in
  // line mode the client's terminal puts a CR before each LF, so there only
  // that last line is compared.
  if (c.character_mode) {
    EXPECT_NE(seen.find(expected_screen + c.marked_ff), std::string::npos)
        << "the menu screen as " << static_cast<int>(c.screen);
  }
  const size_t marked = seen.find(screen_end);
  ASSERT_NE(marked, std::string::npos);
  const size_t after = marked + screen_end.size();
  EXPECT_TRUE(after == seen.size() || (seen[after] != ']' && seen[after] != '\xff')) << "nothing more of the mark";
  if (c.marked_ff_wire) {
    EXPECT_NE(door->CallerWire().find(c.marked_ff_wire), std::string::npos);
  }
  EXPECT_EQ(seen.find(kWillEcho) != std::string::npos, c.offers_shown);
  if (!c.offers_shown) {
    // Beside the screen's own, no 0xFF reaches the terminal.
    seen.erase(marked, screen_end.size());
    EXPECT_EQ(seen.find('\xff'), std::string::npos);
  }

  const std::string error_file = Read("door/wrnfd.err");
  if (c.note == nullptr) {
    EXPECT_EQ(error_file, "");
  } else {
    EXPECT_NE(error_file.find(kNoteHeading), std::string::npos) << error_file;
    const size_t first = error_file.find(c.note);
    EXPECT_NE(first, std::string::npos) << error_file;
    EXPECT_EQ(first, error_file.rfind(c.note)) << "once a session";
  }
}

INSTANTIATE_TEST_SUITE_P(EachBoardRightAndWrong, WrnfdBoardSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoardSettingsCase>& c) { return c.param.name; });

// WWIV's DOOR32 chain as the board gives it, COMMTYPE0= unset: the door
// follows comm type 0 onto its standard I/O, which is the board's own
// console, so the caller's screen stays empty; the error file says why at
// once and names the setting, and the door still answers on that console.
class WrnfdWwivSocketTest : public doorcommon::testing::TelnetClientTest {};

TEST_F(WrnfdWwivSocketTest, WithoutCommType0SocketTheErrorFileSaysWhyTheCallerSeesNothing) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  std::unique_ptr<DoorUnderBoard> door = StartUnder(BoardBehaviour::kWwivSocket, DOORS_BIN_DIR "/wrnfd", socket, "");
  bool menu = false;
  for (int round = 0; round < 250 && !menu; ++round) {
    door->KeepLocalViewRead(40);
    menu = door->ConsoleOutput().find(kMenuPrompt) != std::string::npos;
  }
  ASSERT_TRUE(menu) << door->ConsoleOutput();
  const std::string error_file = Read("door/wrnfd.err");
  EXPECT_NE(error_file.find(kNoteHeading), std::string::npos) << error_file;
  EXPECT_NE(
      error_file.find("      * COMMTYPE0=STDIO, but DOOR32.SYS comm type 0 names handle " + std::to_string(socket) +
                      ", an open socket of the door, and the door talks on standard input and output: if the "
                      "caller sees nothing, the board expects the door on that socket (WWIV's socket mode). Set "
                      "COMMTYPE0=SOCKET, or run the door on standard I/O."),
      std::string::npos)
      << error_file;
  EXPECT_FALSE(client->WaitFor(kMenuPrompt, 300)) << client->output();
  door->TypeOnConsole("6");
  for (int round = 0; round < 100 && door->ConsoleOutput().find(kClosingLine) == std::string::npos; ++round) {
    door->KeepLocalViewRead(40);
  }
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_EQ(client->output().find(kClosingLine), std::string::npos);
}

// The line test screen (linetest.ans of the sample installation) put in as
// the menu screen of a test directory: its 0xFF between two bars shows each
// sign its lines name, as the caller's terminal gets it.
struct LineTestCase {
  const char* name;
  BoardBehaviour board;
  const char* settings;
  const char* bars;  // the bars and what is between them on the caller's terminal
};

void PrintTo(const LineTestCase& c, std::ostream* out) { *out << c.name; }

const LineTestCase kLineTestCases[] = {
    {"OneBlankRight", BoardBehaviour::kCallersTelnetNegotiated, "", "\x1b[1;33m|\xff|\x1b[0;37m"},
    {"TwoBlanksDoubled", BoardBehaviour::kPlainSocket, "", "\x1b[1;33m|\xff\xff|\x1b[0;37m"},
    {"OneBarTelnetNo", BoardBehaviour::kCallersTelnetNegotiated, "TELNET=NO\r\n", "\x1b[1;33m|\x1b[0;37m"},
    {"OneBarWwivRelay", BoardBehaviour::kWwivStdioPty, "", "\x1b[1;33m|\x1b[0;37m"},
};

class WrnfdLineTestScreenTest : public doorcommon::testing::TelnetClientTest,
                                public ::testing::WithParamInterface<LineTestCase> {};

TEST_P(WrnfdLineTestScreenTest, TheBarsShowTheSign) {
  const LineTestCase& c = GetParam();
  std::ofstream(DoorDir() + "/main.ans", std::ios::binary | std::ios::trunc) << Read("door/linetest.ans");
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  std::unique_ptr<DoorUnderBoard> door = StartUnder(c.board, DOORS_BIN_DIR "/wrnfd", socket, c.settings);
  bool shown = false;
  for (int round = 0; round < 250 && !shown; ++round) {
    shown = client->WaitFor(kMenuPrompt, 40);
    door->KeepLocalViewRead(10);
  }
  ASSERT_TRUE(shown) << client->output();
  client->Send("6");
  for (int round = 0; round < 250 && !client->WaitFor(kClosingLine, 40); ++round) door->KeepLocalViewRead(10);
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_NE(client->output().find(std::string("two bars: ") + c.bars), std::string::npos) << client->output();
}

INSTANTIATE_TEST_SUITE_P(EachSign, WrnfdLineTestScreenTest, ::testing::ValuesIn(kLineTestCases),
                         [](const ::testing::TestParamInfo<LineTestCase>& c) { return c.param.name; });

}  // namespace
