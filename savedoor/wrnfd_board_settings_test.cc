// End-to-end runs of the real wrnfd under each board behaviour that matters
// to TELNET= and CHARSET= (a socket of plain bytes labelled comm type 2,
// the caller's own telnet connection handed over, a pty with the board
// translating CP437 for a UTF-8 caller, a pty passing bytes as they are),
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
};

std::string AsUtf8(const std::string& cp437) {
  std::string utf8;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    utf8 += byte < 0x80 ? std::string(1, c) : std::string(doorkit::Cp437GlyphUtf8(byte));
  }
  return utf8;
}

std::string Encoded(const std::string& cp437, ScreenBytes how) {
  switch (how) {
    case ScreenBytes::kCp437: return cp437;
    case ScreenBytes::kUtf8: return AsUtf8(cp437);
    case ScreenBytes::kUtf8Twice: return AsUtf8(AsUtf8(cp437));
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

}  // namespace
