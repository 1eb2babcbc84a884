// A small board of our own on loopback, for end-to-end runs of the real
// doors with a real telnet client: it takes the caller's connection and
// either hands the socket over to the door after talking telnet to it the
// way one kind of board does, or keeps it and relays bytes to a door it
// started on a pseudo-terminal, on pipes, or on a socket of plain bytes (a
// bridge that does telnet toward the caller itself), converting the
// character set between the door and a UTF-8 caller, passing the bytes as
// they are, or relaying them as WWIV's STDIO chain does (LF as CR LF, 0xFF
// unescaped).
#ifndef DOORKIT_TESTING_LOOPBACK_BOARD_H_
#define DOORKIT_TESTING_LOOPBACK_BOARD_H_

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace doorkit::testing {

// How far a board talks telnet to the caller before the door gets the socket.
enum class Handover {
  kNothingNegotiated,  // the socket as it was accepted
  kOffersUnread,       // WILL ECHO and WILL SGA sent, the client's answers left on the socket
  kFullyNegotiated,    // WILL ECHO and WILL SGA sent and the answers read
};

// Listens on 127.0.0.1 at a port of the system's choosing.
class LoopbackBoard {
 public:
  LoopbackBoard();
  ~LoopbackBoard();
  LoopbackBoard(const LoopbackBoard&) = delete;
  LoopbackBoard& operator=(const LoopbackBoard&) = delete;

  int port() const { return port_; }

  // Waits for the caller's client; the connection's descriptor (close-on-
  // exec, so only a door it is handed over to gets it), or -1 after the
  // timeout.
  int Accept(int timeout_ms = 10000);

  // Talks to the caller on `fd` as a board of that kind does before it
  // hands the socket over.
  static void Negotiate(int fd, Handover style);

  // The board's own copy of a socket it hands over (close-on-exec): a board
  // keeps the caller's connection while the door runs and takes the caller
  // back afterwards, so the door's end closing is no hang-up.
  static int HoldCopy(int fd);
  // After the door: reads what the caller's client sent that the door left
  // (until nothing more comes for `quiet_ms`), then hangs up.
  static std::string TakeBackAndHangUp(int held_fd, int quiet_ms = 300);

 private:
  int listener_ = -1;
  int port_ = 0;
};

// What a board that keeps the caller's connection runs the door on.
enum class DoorLine {
  kPty,          // the door's standard I/O is a pseudo-terminal, sized by the caller's NAWS
  kPipes,        // the door's standard I/O is a pair of pipes
  kPlainSocket,  // the door gets a socket of plain bytes in DOOR32.SYS (door_fd)
};

// What a board that keeps the caller's connection does to the bytes
// between the door and the caller.
enum class Translation {
  kNone,                // passed as they are (a board's "binary" door)
  kCp437ForUtf8Caller,  // the door's CP437 sent on as UTF-8, the caller's UTF-8 keys passed on as CP437
  // WWIV's STDIO chain: toward the caller each LF becomes CR LF (the door's
  // CR LF arrives as CR CR LF) and every other byte, 0xFF included, goes
  // unescaped; from the caller every IAC takes the two bytes after it along
  // and Ctrl-C is dropped; no window size is asked for (the pty stays 80 x
  // 25).
  kWwivStdio,
};

// A board that does telnet toward the caller itself (offers echo, go-ahead
// suppression and binary, asks for the window size, takes every command out
// of the caller's bytes, doubles 0xFF toward the caller; kWwivStdio as it
// says) and relays the
// plain bytes to and from the door it starts, converting them as
// `translation` says. The relay ends when either side closes; the other
// side is then closed too.
class RelayingBoard {
 public:
  // Starts `program` with `args` in `directory`, `environment` added; for
  // kPlainSocket the door's socket is descriptor PlainSocketNumber(), and
  // its standard I/O goes to /dev/null, as such boards do.
  RelayingBoard(int caller_fd, DoorLine line, const std::string& program, const std::vector<std::string>& args,
                const std::string& directory, const std::vector<std::string>& environment = {},
                Translation translation = Translation::kNone);
  ~RelayingBoard();
  RelayingBoard(const RelayingBoard&) = delete;
  RelayingBoard& operator=(const RelayingBoard&) = delete;

  // For kPlainSocket: the door's end, as the door will find it.
  static int PlainSocketNumber() { return kDoorSocketFd; }

  // The door's exit code (128 + signal when killed), or -1 after the timeout.
  int WaitForExit(int timeout_ms = 20000);
  // Every byte the door wrote, as it left the door.
  std::string DoorOutput() const;
  // Every byte the board sent the caller, its own telnet included, as it
  // went on the wire.
  std::string CallerWire() const;
  // The window size the board last gave the door's pseudo-terminal.
  int pty_rows() const { return pty_rows_.load(); }

 private:
  static constexpr int kDoorSocketFd = 9;
  void Relay();
  void FromCaller(const char* bytes, size_t count);
  void ToCaller(const char* bytes, size_t count);
  // The caller's UTF-8 keys as CP437, a character cut between two reads
  // kept in utf8_pending_ until its last byte comes.
  std::string KeysAsCp437(const std::string& utf8);

  int caller_fd_;
  int door_in_ = -1;   // the board writes the caller's keys here
  int door_out_ = -1;  // and reads the door's output here
  bool pty_ = false;
  Translation translation_;
  pid_t pid_ = -1;
  int exit_code_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> pty_rows_{0};
  mutable std::mutex output_lock_;
  std::string door_output_;
  std::string caller_wire_;
  std::string utf8_pending_;
  // The caller's telnet, parsed across reads.
  int parse_ = 0;
  std::string subnegotiation_;
  std::thread relay_;
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_LOOPBACK_BOARD_H_
