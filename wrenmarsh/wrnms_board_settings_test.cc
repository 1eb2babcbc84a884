// End-to-end runs of the real wrnms at logon under each board behaviour
// where its settings show (doorcommon/testing/telnet_client_fixture.h), with
// the settings the board pages give and with the wrong TELNET= or
// COMMTYPE0=: the exact
// bytes the caller's terminal gets before the closing line (a cleared
// screen, or the door's telnet offers as text), and the note in wrnms.err.
// Wrenmarsh sends only ASCII, so CHARSET= changes nothing it shows.
#include <gtest/gtest.h>

#include "doorcommon/testing/telnet_client_fixture.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorcommon::testing::BoardBehaviour;
using doorcommon::testing::DoorUnderBoard;
using doorkit::testing::LoopbackBoard;
using doorkit::testing::PtyProcess;

constexpr char kClosingLine[] = "Returning to the Wren Valley BBS\r\n";
// The door's cleared screen before its closing line.
constexpr char kClearedScreen[] = "\x1b[2J\x1b[H\x1b[0;37;40m\r\n";
// The door's telnet offers (WILL ECHO, SGA, BINARY; DO BINARY, NAWS), as a
// terminal gets them when a board escapes them as data.
const std::string kOffersAsText("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f", 15);

struct WrnmsBoardCase {
  const char* name;
  BoardBehaviour board;
  const char* settings;  // lines added to DOOR.CFG
  bool offers_shown;     // the door's telnet offers reach the caller's terminal as text
  bool cr_doubled;       // each line end reaches the terminal as CR CR LF (a relay that sends LF as CR LF)
};

// A failing case is named, not dumped as bytes.
void PrintTo(const WrnmsBoardCase& c, std::ostream* out) { *out << c.name; }

const WrnmsBoardCase kCases[] = {
    {"PlainSocketTelnetNo", BoardBehaviour::kPlainSocket, "TELNET=NO\r\n", false, false},
    // Wrenmarsh reads no key, so the door never sees the plain keys that
    // would tell it: the wrong setting shows only on the caller's screen.
    {"PlainSocketTelnetYes", BoardBehaviour::kPlainSocket, "", true, false},
    {"CallersTelnetTelnetYes", BoardBehaviour::kCallersTelnet, "", false, false},
    {"TranslatingPtyCharsetUnset", BoardBehaviour::kTranslatingPty, "", false, false},
    {"BinaryPtyCharsetUnset", BoardBehaviour::kBinaryPty, "", false, false},
    // WWIV's logon command on standard I/O (SPAWNOPT[LOGON] = STDIO).
    {"WwivStdio", BoardBehaviour::kWwivStdioPty, "", false, true},
    // WWIV's DOOR32 chain, with the setting that takes its socket.
    {"WwivSocketCommType0Socket", BoardBehaviour::kWwivSocket, "COMMTYPE0=SOCKET\r\n", false, false},
};

std::string CrDoubled(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class WrnmsBoardSettingsTest : public doorcommon::testing::TelnetClientTest,
                               public ::testing::WithParamInterface<WrnmsBoardCase> {
 protected:
  const std::string wrnms_ = DOORS_BIN_DIR "/wrnms";
};

TEST_P(WrnmsBoardSettingsTest, CallerGetsTheseBytesAndTheErrorFileNoNote) {
  const WrnmsBoardCase& c = GetParam();
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  std::unique_ptr<DoorUnderBoard> door = StartUnder(c.board, wrnms_, socket, c.settings);
  const std::string closing = c.cr_doubled ? CrDoubled(kClosingLine) : kClosingLine;
  bool closed = false;
  for (int round = 0; round < 250 && !closed; ++round) {
    closed = client->WaitFor(closing, 40);
    door->KeepLocalViewRead(10);
  }
  ASSERT_TRUE(closed) << client->output();
  EXPECT_EQ(door->WaitForExit(), 0);

  // After the client's own "Escape character is '^]'." line, up to the
  // closing line: exactly the door's cleared screen and closing line, with
  // its offers as text before them when they are shown.
  const std::string& seen = client->output();
  const size_t start = seen.find("'^]'.\r\n");
  ASSERT_NE(start, std::string::npos) << seen;
  const size_t end = seen.find(closing, start);
  const std::string from_door = seen.substr(start + 7, end + closing.size() - start - 7);
  const std::string expected = (c.offers_shown ? kOffersAsText : "") + kClearedScreen + kClosingLine;
  EXPECT_EQ(from_door, c.cr_doubled ? CrDoubled(expected) : expected);
  EXPECT_EQ(Read("door/wrnms.err"), "");
  // The logon's work is done whatever the line.
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
}

INSTANTIATE_TEST_SUITE_P(EachBoardRightAndWrong, WrnmsBoardSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WrnmsBoardCase>& c) { return c.param.name; });

// WWIV's DOOR32 chain as the board gives it, COMMTYPE0= unset: the logon's
// work is done and the door ends by itself, but on the board's console, so
// the caller sees nothing of it; wrnms.err says why.
class WrnmsWwivSocketTest : public doorcommon::testing::TelnetClientTest {};

TEST_F(WrnmsWwivSocketTest, WithoutCommType0SocketTheErrorFileSaysWhyTheCallerSeesNothing) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  std::unique_ptr<DoorUnderBoard> door = StartUnder(BoardBehaviour::kWwivSocket, DOORS_BIN_DIR "/wrnms", socket, "");
  for (int round = 0; round < 250 && door->ConsoleOutput().find(kClosingLine) == std::string::npos; ++round) {
    door->KeepLocalViewRead(40);
  }
  EXPECT_NE(door->ConsoleOutput().find(kClosingLine), std::string::npos) << door->ConsoleOutput();
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_FALSE(client->WaitFor("Returning", 300)) << client->output();
  const std::string error_file = Read("door/wrnms.err");
  EXPECT_NE(error_file.find("      * COMMTYPE0=STDIO, but DOOR32.SYS comm type 0 names handle " +
                            std::to_string(socket) + ", an open socket of the door"),
            std::string::npos)
      << error_file;
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
}

}  // namespace
