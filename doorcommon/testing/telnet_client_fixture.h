// Test support for end-to-end runs of a real door with a real telnet client
// (Debian's telnet) on loopback against small boards of our own
// (doorkit/testing/loopback_board.h), on the sample installation: the
// caller's client, the skip on a machine without telnet, and the door
// started under each board behaviour that matters to TELNET= and CHARSET=.
#ifndef DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_
#define DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/missing_program.h"
#include "doorkit/testing/pty_runner.h"

namespace doorcommon::testing {

// How a board gives the door its caller, for what TELNET= and CHARSET= must
// be. Each stands for what real boards do (docs/boards/).
enum class BoardBehaviour {
  // DOOR32.SYS comm type 2 naming a loopback socket of plain bytes: the
  // board does telnet toward the caller itself (Synchronet's socket door
  // without I/O intercept, ENiGMA's socket entry through a bridge).
  kPlainSocket,
  // DOOR32.SYS comm type 2 naming the caller's own telnet connection,
  // handed over with nothing negotiated on it yet.
  kCallersTelnet,
  // The same, after the board offered echo and go-ahead suppression and
  // read the client's answers (as a board that talked to the caller first).
  kCallersTelnetNegotiated,
  // The door's standard I/O on a pty, its CP437 sent to a UTF-8 caller as
  // UTF-8 and the caller's keys passed on as CP437 (ENiGMA with its default
  // encoding; Synchronet's I/O intercept without Binary).
  kTranslatingPty,
  // The door's standard I/O on a pty, bytes passed as they are, 0xFF
  // escaped toward the caller (Synchronet's I/O intercept with Binary).
  kBinaryPty,
  // WWIV's STDIO chain: the door's standard I/O on a pty relayed with each
  // LF sent as CR LF and 0xFF unescaped, IAC and the two bytes after it
  // dropped from the caller; the node's lower-case door.sys.
  kWwivStdioPty,
  // WWIV's DOOR32 (socket) chain: door32.sys with comm type 0, the caller's
  // telnet connection (negotiated by the board) open in the door at that
  // handle, seconds on its minutes line, and the door's standard I/O left
  // on the board's own console (a pty nobody relays).
  kWwivSocket,
};

// A door running under a board of one behaviour.
class DoorUnderBoard {
 public:
  DoorUnderBoard(std::unique_ptr<doorkit::testing::RelayingBoard> relay,
                 std::unique_ptr<doorkit::testing::PtyProcess> door, int held)
      : relay_(std::move(relay)), door_(std::move(door)), held_(held) {}
  ~DoorUnderBoard() {
    if (held_ >= 0) close(held_);
  }
  DoorUnderBoard(const DoorUnderBoard&) = delete;
  DoorUnderBoard& operator=(const DoorUnderBoard&) = delete;

  // Reads the door's own terminal when the board left it one (a door with
  // a handed-over socket shows its local view there), so it never blocks.
  void KeepLocalViewRead(int timeout_ms) {
    if (door_) door_->Drain(timeout_ms);
  }
  // The door's exit code, or -1 after the timeout.
  int WaitForExit(int timeout_ms = 20000) {
    return relay_ ? relay_->WaitForExit(timeout_ms) : door_->WaitForExit(timeout_ms);
  }
  // The door's own terminal: for a board that leaves it on its console,
  // what the door showed there, and keys typed on it.
  std::string ConsoleOutput() const { return door_ ? door_->output() : ""; }
  void TypeOnConsole(const std::string& keys) {
    if (door_) door_->Send(keys);
  }
  // What the board sent the caller on the wire, for a board that relays
  // ("" for a socket handed over: the door itself writes the wire then).
  std::string CallerWire() const { return relay_ ? relay_->CallerWire() : ""; }

 private:
  std::unique_ptr<doorkit::testing::RelayingBoard> relay_;
  std::unique_ptr<doorkit::testing::PtyProcess> door_;
  int held_;
};

class TelnetClientTest : public SampleInstallationTest {
 protected:
  static constexpr char kTelnet[] = "/usr/bin/telnet";

  void SetUp() override {
    if (access(kTelnet, X_OK) != 0) {
      DOORS_SKIP_FOR_MISSING_PROGRAM(std::string(kTelnet) + " is missing: apt-get install telnet");
    }
    SampleInstallationTest::SetUp();
  }

  // The caller's telnet, dialling `board`, on a terminal of 80 x 25.
  std::unique_ptr<doorkit::testing::PtyProcess> Dial(const doorkit::testing::LoopbackBoard& board) {
    return std::make_unique<doorkit::testing::PtyProcess>(
        kTelnet, std::vector<std::string>{"127.0.0.1", std::to_string(board.port())}, DoorDir(),
        std::vector<std::string>{"TERM=ansi"});
  }

  // WWIV's door.sys for the sample caller: LF ended, a remote caller on COM1
  // with 30 minutes left and ANSI.
  static std::string WwivDoorSys() {
    return doorkit::testing::TextDropFile(52, {{1, "COM1:"}, {2, "38400"}, {10, "Ada Reed"}, {19, "30"}, {20, "GR"}},
                                          "\n");
  }
  // WWIV's door32.sys: comm type 0 and the caller's socket, and the 30
  // minutes left written as seconds.
  static std::string WwivDoor32Sys(int socket) {
    return "0\n" + std::to_string(socket) + "\n38400\nWWIV 5.9\n2\nAda Reed\nada\n20\n1800\n1\n1\n";
  }

  // Starts `program` DOOR.CFG for the caller on `caller_socket` as a board
  // of `behaviour` does, with the drop file that board writes and `settings`
  // (configuration lines, CR LF ended) added to DOOR.CFG.
  std::unique_ptr<DoorUnderBoard> StartUnder(BoardBehaviour behaviour, const std::string& program, int caller_socket,
                                             const std::string& settings) {
    using doorkit::testing::DoorLine;
    using doorkit::testing::LoopbackBoard;
    using doorkit::testing::PtyProcess;
    using doorkit::testing::RelayingBoard;
    using doorkit::testing::Translation;
    const std::vector<std::string> args{"DOOR.CFG"};
    const std::vector<std::string> environment{"LANG=C.UTF-8"};
    switch (behaviour) {
      case BoardBehaviour::kPlainSocket:
        UseDropFile("DOOR32.SYS", Door32Sys(RelayingBoard::PlainSocketNumber()), settings);
        return std::make_unique<DoorUnderBoard>(
            std::make_unique<RelayingBoard>(caller_socket, DoorLine::kPlainSocket, program, args, DoorDir()), nullptr,
            -1);
      case BoardBehaviour::kCallersTelnet:
      case BoardBehaviour::kCallersTelnetNegotiated: {
        if (behaviour == BoardBehaviour::kCallersTelnetNegotiated) {
          LoopbackBoard::Negotiate(caller_socket, doorkit::testing::Handover::kFullyNegotiated);
        }
        const int held = LoopbackBoard::HoldCopy(caller_socket);
        UseDropFile("DOOR32.SYS", Door32Sys(caller_socket), settings);
        auto door =
            std::make_unique<PtyProcess>(program, args, DoorDir(), environment, std::vector<int>{caller_socket});
        return std::make_unique<DoorUnderBoard>(nullptr, std::move(door), held);
      }
      case BoardBehaviour::kWwivStdioPty:
        UseDropFile("door.sys", WwivDoorSys(), settings);
        return std::make_unique<DoorUnderBoard>(
            std::make_unique<RelayingBoard>(caller_socket, DoorLine::kPty, program, args, DoorDir(), environment,
                                            Translation::kWwivStdio),
            nullptr, -1);
      case BoardBehaviour::kWwivSocket: {
        LoopbackBoard::Negotiate(caller_socket, doorkit::testing::Handover::kFullyNegotiated);
        const int held = LoopbackBoard::HoldCopy(caller_socket);
        UseDropFile("door32.sys", WwivDoor32Sys(caller_socket), settings);
        auto door =
            std::make_unique<PtyProcess>(program, args, DoorDir(), environment, std::vector<int>{caller_socket});
        return std::make_unique<DoorUnderBoard>(nullptr, std::move(door), held);
      }
      case BoardBehaviour::kTranslatingPty:
      case BoardBehaviour::kBinaryPty:
        UseDropFile("DOOR32.SYS", Door32Sys(-1), settings);
        return std::make_unique<DoorUnderBoard>(
            std::make_unique<RelayingBoard>(
                caller_socket, DoorLine::kPty, program, args, DoorDir(), environment,
                behaviour == BoardBehaviour::kTranslatingPty ? Translation::kCp437ForUtf8Caller : Translation::kNone),
            nullptr, -1);
    }
    return nullptr;
  }
};

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_
