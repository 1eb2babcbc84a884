// Named keys and the line editor end to end: the kit's probe door run as a
// board runs a door, on a pty (DOOR.SYS, the caller on standard I/O, CP437
// and UTF-8) and on a handed-over socket speaking telnet (DOOR32.SYS), the
// test's own end and Debian's telnet as the caller, fed the escape
// sequences real terminals send.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/missing_program.h"
#include "doorkit/testing/pty_runner.h"

namespace doorkit {
namespace {

using testing::LineEnd;
using testing::LoopbackBoard;
using testing::OpenCallerSocket;
using testing::PtyProcess;

// Up, F1 (VT100), F5, Ctrl-Left (xterm), F12, x, Tab; then Enter.
constexpr char kKeys[] = "\x1b[A\x1bOP\x1b[15~\x1b[1;5D\x1b[24~x\t\r";
constexpr char kKeyEvents[] = "<<keys E72 E59 E63 E75 E134 C78 K3 >>";
// On "ab": Home, x, End, c, Left, Backspace, Delete, e-acute, Enter:
// "xa" and the e-acute, CP437 0x82.
constexpr char kEditsBefore[] = "\x1b[Hx\x1b[Fc\x1b[D\x7f\x1b[3~";
constexpr char kEditedLine[] = "<<line 786182>>";
// "pw", Left, q: "pqw".
constexpr char kSecretKeys[] = "pw\x1b[Dq";
constexpr char kSecret[] = "<<secret 707177>>";

class AuthorInputLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kit-probe-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  void Configure(const std::string& drop_name, const std::string& drop, const std::string& extra) const {
    Write(drop_name, drop);
    Write("PROBE.CFG",
          "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=" + dir_ + "/" + drop_name + "\r\n" + extra);
  }

  std::string dir_;
  const std::string probe_ = DOORS_BIN_DIR "/kit_probe_door";
};

std::string DoorSys() {
  std::string text;
  for (int line = 1; line <= 52; ++line) {
    std::string value;
    if (line == 1) value = "COM1:";
    if (line == 2) value = "38400";
    if (line == 10) value = "Ada Reed";
    if (line == 19) value = "30";
    if (line == 20) value = "GR";
    text += value + "\n";
  }
  return text;
}

TEST_F(AuthorInputLinesTest, OnAPtyInEachCharacterSet) {
  struct Case {
    const char* charset;
    std::string e_acute;  // as the caller's terminal sends it
  };
  const Case cases[] = {{"CP437", "\x82"}, {"UTF-8", "\xc3\xa9"}};
  for (const Case& c : cases) {
    Configure("DOOR.SYS", DoorSys(), std::string("CHARSET=") + c.charset + "\r\n");
    PtyProcess door(probe_, {"PROBE.CFG"}, dir_, {"LANG=C.UTF-8"});
    ASSERT_TRUE(door.WaitFor("keys?")) << door.output();
    door.Send(kKeys);
    ASSERT_TRUE(door.WaitFor(kKeyEvents)) << c.charset << door.output();
    ASSERT_TRUE(door.WaitFor("line? ")) << door.output();
    door.Send(kEditsBefore + c.e_acute + "\r");
    ASSERT_TRUE(door.WaitFor(kEditedLine)) << c.charset << door.output();
    ASSERT_TRUE(door.WaitFor("secret? ")) << door.output();
    const size_t secret_at = door.output().find("secret? ");
    door.Send(std::string(kSecretKeys) + "\r");
    ASSERT_TRUE(door.WaitFor(kSecret)) << door.output();
    EXPECT_EQ(door.WaitForExit(), 0) << door.output();
    // The echo of the e-acute, typed at the end of the line, is the
    // character in the caller's own form.
    EXPECT_NE(door.output().find(" \b" + c.e_acute, door.output().find("line? ")), std::string::npos) << c.charset;
    const std::string after = door.output().substr(secret_at);
    EXPECT_NE(after.find("**"), std::string::npos) << after;
    EXPECT_EQ(after.substr(0, after.find("<<")).find_first_of("pqw"), std::string::npos) << after;
  }
}

TEST_F(AuthorInputLinesTest, OnATelnetSocket) {
  int door_end = -1;
  std::unique_ptr<LineEnd> caller = OpenCallerSocket(door_end);
  Configure("door32.sys",
            "2\n" + std::to_string(door_end) + "\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1\n",
            "CHARSET=UTF-8\r\n");
  PtyProcess door(probe_, {"PROBE.CFG"}, dir_, {"LANG=C.UTF-8"}, {door_end});
  const auto sees = [&](const std::string& text) {
    for (int round = 0; round < 200; ++round) {
      if (caller->WaitFor(text, 40)) return true;
      door.Drain(10);  // the local view writes to the door's own terminal
    }
    return false;
  };
  ASSERT_TRUE(sees("keys?")) << caller->output();
  // Telnet's Enter is CR NUL; the rest as a terminal sends it.
  std::string keys = kKeys;
  keys.back() = '\r';
  caller->Send(keys + std::string(1, '\0'));
  ASSERT_TRUE(sees(kKeyEvents)) << caller->output();
  ASSERT_TRUE(sees("line? ")) << caller->output();
  caller->Send(std::string(kEditsBefore) + "\xc3\xa9\r\n");
  ASSERT_TRUE(sees(kEditedLine)) << caller->output();
  ASSERT_TRUE(sees("secret? ")) << caller->output();
  caller->Send(std::string(kSecretKeys) + "\r" + std::string(1, '\0'));
  ASSERT_TRUE(sees(kSecret)) << caller->output();
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
}

// The local modes: the console is the caller, its keys those of the
// sysop's terminal.
TEST_F(AuthorInputLinesTest, OnTheLocalConsole) {
  Configure("DOOR.SYS", DoorSys(), "");
  PtyProcess door(probe_, {"NONE"}, dir_, {"LANG=C.UTF-8"});
  ASSERT_TRUE(door.WaitFor("keys?")) << door.output();
  door.Send(kKeys);
  ASSERT_TRUE(door.WaitFor(kKeyEvents)) << door.output();
  ASSERT_TRUE(door.WaitFor("line? ")) << door.output();
  door.Send(std::string(kEditsBefore) + "\x82\r");
  ASSERT_TRUE(door.WaitFor(kEditedLine)) << door.output();
  ASSERT_TRUE(door.WaitFor("secret? ")) << door.output();
  door.Send(std::string(kSecretKeys) + "\r");
  ASSERT_TRUE(door.WaitFor(kSecret)) << door.output();
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
}

// Debian's telnet as the caller, on a terminal of its own, dialling a board
// on loopback that hands the connection over: the keys go through a real
// client's character mode.
TEST_F(AuthorInputLinesTest, WithDebiansTelnet) {
  static constexpr char kTelnet[] = "/usr/bin/telnet";
  if (access(kTelnet, X_OK) != 0) {
    DOORS_SKIP_FOR_MISSING_PROGRAM(std::string(kTelnet) + " is missing: apt-get install telnet");
  }
  LoopbackBoard board;
  PtyProcess client(kTelnet, {"127.0.0.1", std::to_string(board.port())}, dir_, {"TERM=ansi"});
  const int socket = board.Accept();
  ASSERT_GE(socket, 0) << client.output();
  const int held = LoopbackBoard::HoldCopy(socket);
  Configure("door32.sys", "2\n" + std::to_string(socket) + "\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1\n",
            "");
  PtyProcess door(probe_, {"PROBE.CFG"}, dir_, {"LANG=C.UTF-8"}, {socket});
  const auto sees = [&](const std::string& text) {
    for (int round = 0; round < 200; ++round) {
      if (client.WaitFor(text, 40)) return true;
      door.Drain(10);
    }
    return false;
  };
  ASSERT_TRUE(sees("keys?")) << client.output();
  client.Send(kKeys);
  ASSERT_TRUE(sees(kKeyEvents)) << client.output();
  ASSERT_TRUE(sees("line? ")) << client.output();
  client.Send(std::string(kEditsBefore) + "z\r");
  ASSERT_TRUE(sees("<<line 78617a>>")) << client.output();
  ASSERT_TRUE(sees("secret? ")) << client.output();
  client.Send(std::string(kSecretKeys) + "\r");
  ASSERT_TRUE(sees(kSecret)) << client.output();
  EXPECT_EQ(door.WaitForExit(), 0) << door.output();
  EXPECT_EQ(LoopbackBoard::TakeBackAndHangUp(held), "");
  EXPECT_GE(client.WaitForExit(), 0);
}

}  // namespace
}  // namespace doorkit
