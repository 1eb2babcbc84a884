// End-to-end runs of the real wrnms at logon under each board behaviour
// where its settings show (doorcommon/testing/telnet_client_fixture.h), with
// the settings the board pages give and with the wrong TELNET=: the exact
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
};

// A failing case is named, not dumped as bytes.
void PrintTo(const WrnmsBoardCase& c, std::ostream* out) { *out << c.name; }

const WrnmsBoardCase kCases[] = {
    {"PlainSocketTelnetNo", BoardBehaviour::kPlainSocket, "TELNET=NO\r\n", false},
    // Wrenmarsh reads no key, so the door never sees the plain keys that
    // would tell it: the wrong setting shows only on the caller's screen.
    {"PlainSocketTelnetYes", BoardBehaviour::kPlainSocket, "", true},
    {"CallersTelnetTelnetYes", BoardBehaviour::kCallersTelnet, "", false},
    {"TranslatingPtyCharsetUnset", BoardBehaviour::kTranslatingPty, "", false},
    {"BinaryPtyCharsetUnset", BoardBehaviour::kBinaryPty, "", false},
};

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
  bool closed = false;
  for (int round = 0; round < 250 && !closed; ++round) {
    closed = client->WaitFor(kClosingLine, 40);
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
  const size_t end = seen.find(kClosingLine, start);
  const std::string from_door = seen.substr(start + 7, end + std::string(kClosingLine).size() - start - 7);
  EXPECT_EQ(from_door, (c.offers_shown ? kOffersAsText : "") + kClearedScreen + kClosingLine);
  EXPECT_EQ(Read("door/wrnms.err"), "");
  // The logon's work is done whatever the line.
  EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
}

INSTANTIATE_TEST_SUITE_P(EachBoardRightAndWrong, WrnmsBoardSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WrnmsBoardCase>& c) { return c.param.name; });

}  // namespace
