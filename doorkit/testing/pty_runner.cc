// Running a program on a pseudo-terminal.
#include "doorkit/testing/pty_runner.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "doorkit/testing/child_start.h"

namespace doorkit::testing {

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                       const std::vector<std::string>& environment, const std::vector<int>& handed_over) {
  pid_ = ForkOnPty(master_);
  if (pid_ == 0) {
    // The socket openers create their descriptors close-on-exec, so the flag is cleared here, in
    // the child alone. A descriptor that cannot be kept ends the child with code 125, and _exit
    // leaves the parent's exit handlers and buffered output alone.
    for (int fd : handed_over) {
      if (fcntl(fd, F_SETFD, 0) != 0) _exit(125);
    }
    RunInChild(program, args, directory, environment);
  }
  // While a copy stayed open here, the far end would see no end of file when the door exits.
  for (int fd : handed_over) close(fd);
}

PtyProcess::~PtyProcess() {
  // A reaped child is left alone, as its pid may already belong to another process.
  if (exit_code_ < 0 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProcess::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(master_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void PtyProcess::ReadAvailable(int timeout_ms) {
  // After HangUp there is nothing to read, but the time is still spent, so the waiting loops do
  // not spin.
  if (master_ < 0) {
    poll(nullptr, 0, timeout_ms);
    return;
  }
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, static_cast<size_t>(got));
}

bool PtyProcess::WaitFor(const std::string& text, int timeout_ms, size_t from) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Each round searches again from `from`, so a text split between two reads is still found.
  while (output_.size() < from || output_.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadAvailable(50);
  }
  return true;
}

void PtyProcess::Drain(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Reads at least once, even with a timeout of 0.
  do {
    ReadAvailable(timeout_ms > 20 ? 20 : timeout_ms);
  } while (std::chrono::steady_clock::now() < end);
}

int PtyProcess::WaitForExit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // A code from an earlier call skips the loop, since a child can be reaped only once.
  while (exit_code_ < 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A child killed by SIGKILL (9) gives 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    // Reading while waiting keeps a child with much to write from blocking on a full terminal and
    // never exiting.
    ReadAvailable(20);
  }
  // Picks up output written just before the exit, at most five reads of 4096 bytes.
  for (int i = 0; i < 5; ++i) ReadAvailable(5);
  return exit_code_;
}

void PtyProcess::Signal(int signal_number) { kill(pid_, signal_number); }

void PtyProcess::HangUp() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the same number again.
  master_ = -1;
}

termios PtyProcess::TerminalSettings() const {
  termios settings{};
  tcgetattr(master_, &settings);
  return settings;
}

void LineEnd::Send(const std::string& bytes) {
  size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

bool LineEnd::ReadAvailable(int timeout_ms) {
  if (fd_ < 0) return false;
  pollfd pfd{fd_, POLLIN, 0};
  if (poll(&pfd, 1, timeout_ms) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(fd_, buffer, sizeof buffer);
  // 0 is the end of the stream, and a negative result an error; both count as nothing read.
  if (got <= 0) {
    // The door has closed its end: nothing more will come, so stop polling.
    poll(nullptr, 0, timeout_ms);
    return false;
  }
  output_.append(buffer, static_cast<size_t>(got));
  return true;
}

bool LineEnd::WaitFor(const std::string& text, int timeout_ms, size_t from) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (output_.size() < from || output_.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadAvailable(50);
  }
  return true;
}

void LineEnd::Drain(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) ReadAvailable(20);
}

void LineEnd::Close() {
  if (fd_ >= 0) close(fd_);
  if (also_close_ >= 0) close(also_close_);
  // Makes a second Close harmless, which matters because the destructor calls it too.
  fd_ = also_close_ = -1;
}

void LineEnd::HalfClose() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

std::unique_ptr<LineEnd> OpenCallerSocket(int& door_fd) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair failed");
  door_fd = ends[1];
  return std::make_unique<LineEnd>(ends[0]);
}

std::unique_ptr<LineEnd> OpenCallerTcpSocket(int& door_fd) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  // The port stays 0, so bind picks a free one and getsockname writes it into `address` for
  // connect.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const int caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // One thread can do both sides: the kernel completes the connection from the listen queue, so
  // connect returns before accept4 is called.
  const bool connected = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                         getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                         listen(listener, 1) == 0 && caller >= 0 &&
                         connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  door_fd = connected ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
  close(listener);
  if (door_fd < 0) {
    if (caller >= 0) close(caller);
    throw std::runtime_error("a loopback connection failed");
  }
  return std::make_unique<LineEnd>(caller);
}

std::unique_ptr<LineEnd> OpenPortStandIn(std::string& device) {
  int master = -1;
  int slave = -1;
  char name[128];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  // Keeps both sides out of programs started later; the door opens the port by its name instead.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  device = name;
  // The slave is kept open so the master reads nothing but the door's bytes
  // until the door opens the port, and sees no hang-up before it does.
  return std::make_unique<LineEnd>(master, slave);
}

}  // namespace doorkit::testing
