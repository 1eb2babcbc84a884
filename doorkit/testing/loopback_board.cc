// The loopback board.
#include "doorkit/testing/loopback_board.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "doorkit/cp437.h"
#include "doorkit/line/telnet_protocol.h"
#include "doorkit/testing/child_start.h"

namespace doorkit::testing {
namespace {

using telnet::kBinary;
using telnet::kDo;
using telnet::kEcho;
using telnet::kIac;
using telnet::kSb;
using telnet::kSe;
using telnet::kSuppressGoAhead;
using telnet::kWill;
using telnet::kWindowSize;

// Plays the board between a telnet client and a door: a listener accepts the caller on loopback,
// and the socket is then either negotiated for handing over or given to a relay that starts the
// door and carries bytes both ways on a thread. Once that thread runs, it alone parses the
// caller's telnet and UTF-8, so that state has no lock; the two output records are also read by
// the test and share a mutex. Writes here go on until every byte is out, but drop the rest without
// a word on the first failure.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

// Built from a list of three chars and not from a C string, so an option of value 0, as telnet's
// binary is, keeps its place.
std::string Command(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

// Reads what arrives on `fd` until `wanted` has all appeared or the timeout.
std::string ReadUntil(int fd, const std::vector<std::string>& wanted, int timeout_ms) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    bool all = true;
    // Searches all that has come so far, so an answer cut between two reads is found and the
    // answers may come in any order.
    for (const std::string& w : wanted) all = all && got.find(w) != std::string::npos;
    if (all || std::chrono::steady_clock::now() >= end) return got;
    pollfd pfd{fd, POLLIN, 0};
    // The short wait brings the loop back to the deadline check at least about every 50 ms.
    if (poll(&pfd, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

LoopbackBoard::LoopbackBoard() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 1) != 0) {
    throw std::runtime_error("bind or listen on 127.0.0.1 failed");
  }
  // Binding to port 0 let the system choose, so the real number has to be read back.
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

LoopbackBoard::~LoopbackBoard() {
  if (listener_ >= 0) close(listener_);
}

int LoopbackBoard::Accept(int timeout_ms) {
  pollfd pfd{listener_, POLLIN, 0};
  if (poll(&pfd, 1, timeout_ms) <= 0) return -1;
  return accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
}

void LoopbackBoard::Negotiate(int fd, Handover style) {
  if (style == Handover::kNothingNegotiated) return;
  WriteAll(fd, Command(kWill, kEcho) + Command(kWill, kSuppressGoAhead));
  // Whatever else arrives during this wait is read and dropped as well, early keys included. A
  // client that answers DONT matches nothing here, and the wait runs its full 5 seconds.
  if (style == Handover::kFullyNegotiated) ReadUntil(fd, {Command(kDo, kEcho), Command(kDo, kSuppressGoAhead)}, 5000);
}

int LoopbackBoard::HoldCopy(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

std::string LoopbackBoard::TakeBackAndHangUp(int held_fd, int quiet_ms) {
  std::string left;
  char buffer[512];
  for (;;) {
    pollfd pfd{held_fd, POLLIN, 0};
    // The quiet time starts again after each read: with 300, bytes at 0 and 250 ms make this end
    // at about 550 ms.
    if (poll(&pfd, 1, quiet_ms) <= 0) break;
    const ssize_t n = read(held_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    left.append(buffer, static_cast<size_t>(n));
  }
  close(held_fd);
  return left;
}

RelayingBoard::RelayingBoard(int caller_fd, DoorLine line, const std::string& program,
                             const std::vector<std::string>& args, const std::string& directory,
                             const std::vector<std::string>& environment, Translation translation)
    : caller_fd_(caller_fd), pty_(line == DoorLine::kPty), translation_(translation) {
  // Telnet toward the caller: the bridge's own offers.
  const std::string offers = Command(kWill, kEcho) + Command(kWill, kSuppressGoAhead) + Command(kWill, kBinary) +
                             Command(kDo, kBinary) +
                             (translation == Translation::kWwivStdio ? "" : Command(kDo, kWindowSize));
  // Needs no lock, since the relay thread does not exist yet.
  caller_wire_ = offers;
  WriteAll(caller_fd_, offers);

  int child_in = -1;
  int child_out = -1;
  if (line == DoorLine::kPty) {
    pty_rows_ = kPtyRows;
    pid_ = ForkOnPty(door_out_);
    // A pseudo-terminal has one master end for both directions, so the two members hold the same
    // descriptor; code that closes them compares them first.
    if (pid_ > 0) door_in_ = door_out_;
  } else {
    int to_door[2];
    int from_door[2];
    if (line == DoorLine::kPipes) {
      // Close-on-exec keeps the board's ends out of the door. A door that inherited the write end
      // of its own input would never read the end of it.
      if (pipe2(to_door, O_CLOEXEC) != 0 || pipe2(from_door, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      child_in = to_door[0];
      child_out = from_door[1];
      door_in_ = to_door[1];
      door_out_ = from_door[0];
    } else {
      int ends[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair failed");
      child_in = child_out = ends[1];
      door_in_ = door_out_ = ends[0];
    }
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      if (line == DoorLine::kPipes) {
        dup2(child_in, STDIN_FILENO);
        dup2(child_out, STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
      } else {
        dup2(child_in, kDoorSocketFd);  // dup2 leaves the copy open across exec
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
    } else {
      // The board must let go of the door's ends: while it held the write end of the output pipe,
      // the relay would never see that the door had ended. For a socket both names are one
      // descriptor, closed once.
      close(child_in);
      if (child_out != child_in) close(child_out);
    }
  }
  if (pid_ == 0) RunInChild(program, args, directory, environment);
  // Comes last, because the thread uses the descriptors and pid_ set above.
  relay_ = std::thread([this] { Relay(); });
}

RelayingBoard::~RelayingBoard() {
  stop_ = true;
  // The thread is joined before the descriptors are closed, so it cannot touch a number that is
  // closed or used again. It looks at stop_ about every 50 ms when idle.
  if (relay_.joinable()) relay_.join();
  // A negative exit code means that WaitForExit has not reaped the door, so it is killed and
  // reaped here. The test on pid_ matters: kill with -1 would signal every process it may.
  if (exit_code_ < 0 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (door_in_ >= 0 && door_in_ != door_out_) close(door_in_);
  if (door_out_ >= 0) close(door_out_);
  if (caller_fd_ >= 0) close(caller_fd_);
}

void RelayingBoard::FromCaller(const char* bytes, size_t count) {
  // parse_: 0 data, 1 after IAC, 2 option byte to skip, 3 in a
  // subnegotiation, 4 after IAC in one.
  std::string keys;
  for (size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (translation_ == Translation::kWwivStdio) {
      // IAC and the two bytes after it, whatever they are; Ctrl-C.
      if (parse_ > 0) {
        --parse_;
      } else if (byte == kIac) {
        // In this mode parse_ is a count of bytes still to drop, not a state. IAC IAC a b loses
        // the first three bytes and passes only b.
        parse_ = 2;
      } else if (byte != 0x03) {
        keys += static_cast<char>(byte);
      }
      continue;
    }
    switch (parse_) {
      case 0:
        if (byte == kIac) {
          parse_ = 1;
        } else {
          keys += static_cast<char>(byte);
        }
        break;
      case 1:
        if (byte == kIac) {
          // A doubled IAC stands for one data byte of 0xFF.
          keys += static_cast<char>(byte);
          parse_ = 0;
        } else if (byte >= kWill) {
          // WILL, WONT, DO and DONT are the four highest codes below IAC, and each has an option
          // byte after it. IAC DO ECHO goes through states 1, 2 and 0 and passes nothing on.
          parse_ = 2;
        } else if (byte == kSb) {
          subnegotiation_.clear();
          parse_ = 3;
        } else {
          parse_ = 0;
        }
        break;
      case 2: parse_ = 0; break;
      case 3:
        if (byte == kIac) {
          parse_ = 4;
        } else {
          subnegotiation_ += static_cast<char>(byte);
        }
        break;
      case 4:
        if (byte == kSe) {
          const std::string& sb = subnegotiation_;
          // The body is the option byte, then columns and rows of two bytes each, high byte first:
          // 0, 100, 0, 40 after the option gives 100 columns and 40 rows.
          if (pty_ && sb.size() == 5 && static_cast<unsigned char>(sb[0]) == kWindowSize) {
            winsize size{};
            size.ws_col = static_cast<unsigned short>(static_cast<unsigned char>(sb[1]) * 256 +
                                                      static_cast<unsigned char>(sb[2]));
            size.ws_row = static_cast<unsigned short>(static_cast<unsigned char>(sb[3]) * 256 +
                                                      static_cast<unsigned char>(sb[4]));
            // A size with a zero in it is ignored, and pty_rows_ follows only a size the terminal
            // accepted.
            if (size.ws_row > 0 && size.ws_col > 0 && ioctl(door_out_, TIOCSWINSZ, &size) == 0) pty_rows_ = size.ws_row;
          }
          parse_ = 0;
        } else {
          // Keeps one byte of a doubled IAC, so a width of 255, sent as 0 255 255, still leaves a
          // body of five bytes.
          subnegotiation_ += static_cast<char>(byte);
          parse_ = 3;
        }
        break;
    }
  }
  // Runs after the telnet is taken out, so a command between two bytes of a character does not
  // split it.
  if (translation_ == Translation::kCp437ForUtf8Caller) keys = KeysAsCp437(keys);
  if (!keys.empty()) WriteAll(door_in_, keys);
}

std::string RelayingBoard::KeysAsCp437(const std::string& utf8) {
  const std::string bytes = utf8_pending_ + utf8;
  utf8_pending_.clear();
  std::string cp437;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The character's last bytes are not here yet: a read ending in C3 passes nothing for it, and
    // the A9 that starts the next read completes it.
    if (i + length > bytes.size()) {
      utf8_pending_ = bytes.substr(i);
      break;
    }
    if (length == 1) {
      // ASCII as it is; a stray continuation byte is no character.
      cp437 += lead < 0x80 ? static_cast<char>(lead) : '?';
    } else {
      // The mask strips the length bits from the lead byte. For C3 A9 the length is 2, C3 & 1F
      // gives 3, and 3 << 6 | 29 gives E9, the code of é.
      char32_t code = lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      const int mapped = doorkit::Cp437FromUnicode(code);
      cp437 += mapped < 0 ? '?' : static_cast<char>(mapped);
    }
    i += length;
  }
  return cp437;
}

void RelayingBoard::ToCaller(const char* bytes, size_t count) {
  std::string wire;
  for (size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (translation_ == Translation::kWwivStdio) {
      if (byte == '\n') wire += '\r';
      wire += static_cast<char>(byte);
      continue;
    }
    if (translation_ == Translation::kCp437ForUtf8Caller && byte >= 0x80) {
      wire += doorkit::Cp437GlyphUtf8(byte);  // never holds 0xFF
      continue;
    }
    wire += static_cast<char>(byte);
    // Telnet toward the caller needs a data byte of 0xFF sent twice, or the client would take it
    // for a command.
    if (byte == kIac) wire += static_cast<char>(byte);
  }
  {
    // The records are brought up to date before the bytes go out, so a test that has seen text at
    // the client also finds it here.
    std::lock_guard<std::mutex> lock(output_lock_);
    door_output_.append(bytes, count);
    caller_wire_ += wire;
  }
  // Written outside the lock, so a caller slow to read does not block DoorOutput or CallerWire.
  WriteAll(caller_fd_, wire);
}

void RelayingBoard::Relay() {
  char buffer[4096];
  while (!stop_) {
    pollfd fds[2] = {{caller_fd_, POLLIN, 0}, {door_out_, POLLIN, 0}};
    if (poll(fds, 2, 50) <= 0) continue;
    // Any event counts, a hang-up or error too; the read then returns 0 or less and ends the
    // relay.
    if (fds[0].revents) {
      const ssize_t n = read(caller_fd_, buffer, sizeof buffer);
      if (n <= 0) {
        // The caller hung up: the door's line goes too.
        if (door_in_ != door_out_) close(door_in_);
        shutdown(door_out_, SHUT_RDWR);
        // A pseudo-terminal cannot be shut down as a socket can, and its master stays open until
        // the destructor, so the door is told by signal.
        if (pty_) kill(pid_, SIGHUP);
        return;
      }
      FromCaller(buffer, static_cast<size_t>(n));
    }
    if (fds[1].revents) {
      const ssize_t n = read(door_out_, buffer, sizeof buffer);
      // An error is an end as well: on Linux a pseudo-terminal's master reads EIO, not 0, once the
      // door's side is closed.
      if (n <= 0) {
        // The door has ended: the board drops the caller.
        shutdown(caller_fd_, SHUT_RDWR);
        return;
      }
      ToCaller(buffer, static_cast<size_t>(n));
    }
  }
}

int RelayingBoard::WaitForExit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // A process can be reaped only once, so the code is kept and later calls return it at once.
  // After a timeout the call may be made again.
  while (exit_code_ < 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A door killed by SIGKILL, signal 9, gives 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    // With no descriptors, poll is just a sleep of 20 ms.
    poll(nullptr, 0, 20);
  }
  return exit_code_;
}

std::string RelayingBoard::DoorOutput() const {
  // The copy is made under the lock, as the relay thread may be appending.
  std::lock_guard<std::mutex> lock(output_lock_);
  return door_output_;
}

std::string RelayingBoard::CallerWire() const {
  std::lock_guard<std::mutex> lock(output_lock_);
  return caller_wire_;
}

}  // namespace doorkit::testing
