// End-to-end runs of the real wrnms at logon with a real telnet client
// (Debian's telnet) on loopback against our own boards: the socket handed
// over in DOOR32.SYS, a bridge relaying plain bytes (TELNET=NO), and a board
// that starts the door on a pseudo-terminal. The caller sees the closing
// line once, the saved pair is applied, and nothing the door sends shows as
// telnet garbage.
#include <gtest/gtest.h>

#include "doorcommon/testing/telnet_client_fixture.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::DoorLine;
using doorkit::testing::Handover;
using doorkit::testing::LoopbackBoard;
using doorkit::testing::PtyProcess;
using doorkit::testing::RelayingBoard;

constexpr char kClosingLine[] = "Returning to the Wren Valley BBS\r\n";

class WrnmsTelnetClientTest : public doorcommon::testing::TelnetClientTest {
 protected:
  void ExpectTheLogonDone(PtyProcess& client) {
    EXPECT_TRUE(client.WaitFor(kClosingLine)) << client.output();
    client.Drain(200);
    const std::string& seen = client.output();
    EXPECT_EQ(seen.find(kClosingLine), seen.rfind(kClosingLine)) << "the closing line once";
    // The sample caller saved private file area 4 and private conference 4.
    EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 2), 4);
    EXPECT_EQ(Int16In("board/node1/NWORK/DOORS.TMP", 4), 4);
    EXPECT_EQ(Read("door/wrnms.err"), "");
  }
  const std::string wrnms_ = DOORS_BIN_DIR "/wrnms";
};

TEST_F(WrnmsTelnetClientTest, SocketHandedOverInDoor32) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  LoopbackBoard::Negotiate(socket, Handover::kOffersUnread);
  const int held = LoopbackBoard::HoldCopy(socket);
  UseDropFile("door32.sys", Door32Sys(socket));
  PtyProcess door(wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"}, {socket});
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_TRUE(client->WaitFor(kClosingLine)) << client->output();
  // The door read no key: the client's answers to the board's offers are
  // the board's to read when it takes the caller back.
  const std::string left = LoopbackBoard::TakeBackAndHangUp(held);
  EXPECT_NE(left.find("\xff\xfd\x01"), std::string::npos) << "DO ECHO";
  ExpectTheLogonDone(*client);
}

TEST_F(WrnmsTelnetClientTest, BridgeRelayingPlainBytes) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("door32.sys", Door32Sys(RelayingBoard::PlainSocketNumber()), "TELNET=NO\r\n");
  RelayingBoard bridge(socket, DoorLine::kPlainSocket, wrnms_, {"DOOR.CFG"}, DoorDir());
  EXPECT_EQ(bridge.WaitForExit(), 0);
  ExpectTheLogonDone(*client);
  EXPECT_EQ(bridge.DoorOutput().find('\xff'), std::string::npos) << "no telnet from the door";
}

TEST_F(WrnmsTelnetClientTest, BoardThatStartsTheDoorOnAPty) {
  LoopbackBoard board;
  std::unique_ptr<PtyProcess> client = Dial(board);
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client->output();
  UseDropFile("door32.sys", "0\n-1\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1");
  RelayingBoard pty_board(socket, DoorLine::kPty, wrnms_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
  EXPECT_EQ(pty_board.WaitForExit(), 0);
  ExpectTheLogonDone(*client);
}

}  // namespace
