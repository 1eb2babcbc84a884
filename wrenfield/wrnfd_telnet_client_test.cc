// End-to-end runs of the real wrnfd with a real telnet client (Debian's
// telnet) on loopback against small boards of our own, one for each way a
// board gives a door its caller: the socket handed over in DOOR32.SYS after
// no negotiation, after offers whose answers the board left unread, and
// after a whole negotiation; a bridge that keeps the socket, does telnet
// itself and relays plain bytes (TELNET=NO); a board that starts the door
// on a pseudo-terminal, and one that starts it on pipes. In each the keys
// reach the door one at a time, nothing is echoed twice, and the client
// stays in character mode.
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>

#include "doorcommon/testing/telnet_client_fixture.h"
#include "doorkit/cp437.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::DoorLine;
using doorkit::testing::Handover;
using doorkit::testing::LoopbackBoard;
using doorkit::testing::PtyProcess;
using doorkit::testing::RelayingBoard;

constexpr char kMenuPrompt[] = "Your choice (1-6): ";
constexpr char kAreaPrompt[] = "File area to set to ('0' to abort)? ";
// A byte that telnet must escape, put into the menu screen.
constexpr char kMarkedFF[] = "[\xff]";

std::string DoorSys() {
  return doorkit::testing::TextDropFile(
      52, {{1, "COM1:"}, {2, "38400"}, {5, "38400"}, {10, "Ada Reed"}, {19, "30"}, {20, "GR"}}, "\n");
}

// CP437 bytes as a UTF-8 terminal should get them: each byte from 0x80 up
// as its glyph, the rest as it is.
std::string AsUtf8(const std::string& cp437) {
  std::string utf8;
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    utf8 += byte < 0x80 ? std::string(1, c) : std::string(doorkit::Cp437GlyphUtf8(byte));
  }
  return utf8;
}

// The text without its SGR sequences.
std::string WithoutColours(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      const size_t end = text.find('m', i);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    plain += text[i];
  }
  return plain;
}

class WrnfdTelnetClientTest : public doorcommon::testing::TelnetClientTest {
 protected:
  void SetUp() override {
    TelnetClientTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MarkTheMenuScreen();
  }

  // Puts kMarkedFF into main.ans before its end-of-file mark.
  void MarkTheMenuScreen() {
    std::string screen = Read("door/main.ans");
    const size_t eof = screen.find('\x1a');
    screen.insert(eof == std::string::npos ? screen.size() : eof, kMarkedFF);
    std::ofstream(DoorDir() + "/main.ans", std::ios::binary | std::ios::trunc) << screen;
  }

  // Waits for the caller to see `text` after `from`, reading the door's own
  // terminal meanwhile (when there is one) so its local view never blocks.
  static bool CallerSees(PtyProcess& client, PtyProcess* door, const std::string& text, size_t from) {
    for (int round = 0; round < 250; ++round) {
      if (client.WaitFor(text, 40, from)) return true;
      if (door) door->Drain(10);
    }
    return false;
  }

  static bool InCharacterMode(const PtyProcess& client) {
    const termios settings = client.TerminalSettings();
    return (settings.c_lflag & ICANON) == 0 && (settings.c_lflag & ECHO) == 0;
  }

  // The caller's session: the menu, key 5 alone, Enter, a file area typed
  // at a prompt, and 6 to leave. Checks one key at a time, one echo, and
  // character mode throughout.
  void CallAndLeave(PtyProcess& client, PtyProcess* door) {
    ASSERT_TRUE(CallerSees(client, door, kMenuPrompt, 0)) << client.output();
    EXPECT_TRUE(InCharacterMode(client));

    size_t at = client.output().size();
    client.Send("5");  // no Enter: a client in line mode would keep it
    ASSERT_TRUE(CallerSees(client, door, "Press any key to continue: ", at)) << client.output().substr(at);
    at = client.output().size();
    client.Send("\r");
    ASSERT_TRUE(CallerSees(client, door, kMenuPrompt, at)) << client.output().substr(at);

    client.Send("2");
    ASSERT_TRUE(CallerSees(client, door, kAreaPrompt, at)) << client.output().substr(at);
    at = client.output().find(kAreaPrompt, at) + std::string(kAreaPrompt).size();
    client.Send("3");
    ASSERT_TRUE(CallerSees(client, door, "3", at)) << client.output().substr(at);
    client.Drain(300);
    EXPECT_EQ(WithoutColours(client.output().substr(at)), "3") << "echoed once, by the door";
    client.Send("\r");
    ASSERT_TRUE(CallerSees(client, door, kMenuPrompt, at)) << client.output().substr(at);
    const std::string after = WithoutColours(client.output().substr(at));
    EXPECT_TRUE(after.starts_with("3\r\n") && !after.starts_with("3\r\n3")) << after;
    EXPECT_TRUE(InCharacterMode(client));

    client.Send("6");
  }

  std::string ErrorFile() const { return Read("door/wrnfd.err"); }
  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

class WrnfdTelnetHandoverTest : public WrnfdTelnetClientTest, public ::testing::WithParamInterface<Handover> {};

TEST_P(WrnfdTelnetHandoverTest, SocketHandedOverInDoor32) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  LoopbackBoard::Negotiate(socket, GetParam());
  const int held = LoopbackBoard::HoldCopy(socket);
  UseDropFile("door32.sys", Door32Sys(socket));
  PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, {socket});

  CallAndLeave(*client, &door);
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(CallerSees(*client, nullptr, "Returning to the Wren Valley BBS", 0));
  // The door read everything the client sent: the board gets its caller
  // back with nothing of the door's left over.
  EXPECT_EQ(LoopbackBoard::TakeBackAndHangUp(held), "");
  // The door doubled the screen's 0xFF; the client shows it once.
  EXPECT_NE(client->output().find(kMarkedFF), std::string::npos);
  EXPECT_GE(client->WaitForExit(), 0) << "the client ends with the connection";
  EXPECT_EQ(ErrorFile(), "");
}

INSTANTIATE_TEST_SUITE_P(EachBoardsNegotiation, WrnfdTelnetHandoverTest,
                         ::testing::Values(Handover::kNothingNegotiated, Handover::kOffersUnread,
                                           Handover::kFullyNegotiated),
                         [](const ::testing::TestParamInfo<Handover>& style) {
                           switch (style.param) {
                             case Handover::kNothingNegotiated: return "NothingNegotiated";
                             case Handover::kOffersUnread: return "OffersUnread";
                             case Handover::kFullyNegotiated: return "FullyNegotiated";
                           }
                           return "Unknown";
                         });

TEST_F(WrnfdTelnetClientTest, BridgeRelayingPlainBytes) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("door32.sys", Door32Sys(RelayingBoard::PlainSocketNumber()), "TELNET=NO\r\n");
  RelayingBoard bridge(socket, DoorLine::kPlainSocket, wrnfd_, {"DOOR.CFG"}, DoorDir());

  CallAndLeave(*client, nullptr);
  EXPECT_EQ(bridge.WaitForExit(), 0);
  EXPECT_TRUE(CallerSees(*client, nullptr, "Returning to the Wren Valley BBS", 0));
  // The door sent the screen's 0xFF once and negotiated nothing; the bridge
  // escaped it; the caller sees it once.
  const std::string sent = bridge.DoorOutput();
  EXPECT_NE(sent.find(kMarkedFF), std::string::npos);
  EXPECT_EQ(sent.find("\xff\xff"), std::string::npos);
  EXPECT_EQ(sent.find("\xff\xfb"), std::string::npos) << "no WILL from the door";
  EXPECT_NE(client->output().find(kMarkedFF), std::string::npos);
  EXPECT_EQ(ErrorFile(), "");
}

TEST_F(WrnfdTelnetClientTest, BoardThatStartsTheDoorOnAPty) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("DOOR.SYS", DoorSys());
  RelayingBoard pty_board(socket, DoorLine::kPty, wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});

  CallAndLeave(*client, nullptr);
  EXPECT_EQ(pty_board.WaitForExit(), 0);
  EXPECT_EQ(pty_board.pty_rows(), 25) << "the client's NAWS sized the door's terminal";
  EXPECT_NE(client->output().find(kMarkedFF), std::string::npos);
  EXPECT_EQ(ErrorFile(), "");
}

TEST_F(WrnfdTelnetClientTest, BoardThatStartsTheDoorOnPipes) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("DOOR.SYS", DoorSys());
  RelayingBoard pipe_board(socket, DoorLine::kPipes, wrnfd_, {"DOOR.CFG"}, DoorDir());

  CallAndLeave(*client, nullptr);
  EXPECT_EQ(pipe_board.WaitForExit(), 0);
  EXPECT_EQ(ErrorFile(), "");
}

TEST_F(WrnfdTelnetClientTest, Utf8CallerThroughAPtyBoard) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("DOOR.SYS", DoorSys(), "CHARSET=UTF-8\r\n");
  RelayingBoard pty_board(socket, DoorLine::kPty, wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});

  ASSERT_TRUE(CallerSees(*client, nullptr, kMenuPrompt, 0)) << client->output();
  std::string screen = Read("door/main.ans");
  screen = screen.substr(0, screen.find('\x1a'));
  EXPECT_NE(client->output().find(AsUtf8(screen)), std::string::npos) << "the menu screen, every CP437 glyph as UTF-8";
  EXPECT_EQ(pty_board.DoorOutput().find(screen), std::string::npos) << "no raw CP437 left";
  client->Send("6");
  EXPECT_EQ(pty_board.WaitForExit(), 0);
  EXPECT_EQ(ErrorFile(), "");
}

}  // namespace
