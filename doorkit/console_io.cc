// File descriptors, poll, termios and signals for the door kit.
#include "doorkit/console_io.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace doorkit {
namespace {

volatile sig_atomic_t g_pending_signal = 0;
// When the pending signal came, in seconds of the monotonic clock.
volatile sig_atomic_t g_pending_since_s = 0;

// A hang-up often comes as a burst: the terminal's own SIGHUP, the board's,
// then its SIGTERM. Only a signal this long after the first shows that the
// program is stuck rather than still ending.
constexpr int kStuckAfterSeconds = 2;

int MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<int>(now.tv_sec);
}

// The terminal settings to put back if a signal forces an immediate exit.
struct termios g_saved_termios;
volatile sig_atomic_t g_saved_fd = -1;

void OnEndingSignal(int signal_number) {
  if (g_pending_signal != 0) {
    if (MonotonicSeconds() - g_pending_since_s < kStuckAfterSeconds) return;
    // The program did not end after the first signal: leave now, but never
    // with the terminal in raw mode. Records are written by single system
    // calls, so none is left half written.
    if (g_saved_fd >= 0) tcsetattr(g_saved_fd, TCSANOW, &g_saved_termios);
    _exit(128 + signal_number);
  }
  g_pending_since_s = MonotonicSeconds();
  g_pending_signal = signal_number;
}

// The longest single poll(): a signal that lands between the check of the
// pending flag and the poll is noticed at the latest this much later.
constexpr int64_t kPollSliceMs = 1000;

// Polls `fds` until one is ready or timeout_ms (negative: no limit) has
// passed, in slices, giving up early when an ending signal is pending.
// Returns poll()'s count, 0 on timeout, -1 with errno on failure or EINTR.
int PollInSlices(pollfd* fds, nfds_t count, int64_t timeout_ms) {
  int64_t left = timeout_ms;
  for (;;) {
    if (g_pending_signal != 0) {
      errno = EINTR;
      return -1;
    }
    const int64_t slice = left < 0 || left > kPollSliceMs ? kPollSliceMs : left;
    const int ready = poll(fds, count, static_cast<int>(slice));
    if (ready != 0) return ready;
    if (left >= 0) {
      left -= slice;
      if (left <= 0) return 0;
    }
  }
}

}  // namespace

ReadStatus FdChannel::Read(std::string& out, int64_t timeout_ms) {
  pollfd pfd{in_fd_, POLLIN, 0};
  const int ready = PollInSlices(&pfd, 1, timeout_ms);
  if (ready < 0) {
    return errno == EINTR ? ReadStatus::kInterrupted : ReadStatus::kClosed;
  }
  if (ready == 0) return ReadStatus::kTimeout;
  char buffer[4096];
  ssize_t got = read(in_fd_, buffer, sizeof buffer);
  if (got > 0) {
    out.append(buffer, static_cast<size_t>(got));
    return ReadStatus::kData;
  }
  if (got < 0 && errno == EINTR) return ReadStatus::kInterrupted;
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadStatus::kTimeout;
  return ReadStatus::kClosed;
}

bool FdChannel::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(out_fd_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{out_fd_, POLLOUT, 0};
      if (poll(&pfd, 1, 1000) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;  // EPIPE, EIO: the other side is gone
  }
  return true;
}

std::optional<WindowSize> FdChannel::CallerWindow() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return WindowSize{size.ws_row, size.ws_col};
}

bool FdChannel::HungUp() {
  constexpr short kGone = POLLHUP | POLLERR | POLLNVAL | POLLRDHUP;
  pollfd fds[2] = {{in_fd_, POLLRDHUP, 0}, {out_fd_, 0, 0}};
  const nfds_t count = out_fd_ == in_fd_ ? 1 : 2;
  if (poll(fds, count, 0) <= 0) return false;
  return (fds[0].revents & kGone) || (count == 2 && (fds[1].revents & kGone));
}

int WaitForEitherInput(int first_fd, int second_fd, int64_t timeout_ms) {
  pollfd fds[2] = {{first_fd, POLLIN, 0}, {second_fd, POLLIN, 0}};
  const int ready = PollInSlices(fds, 2, timeout_ms);
  if (ready < 0) return errno == EINTR ? -1 : 3;  // a poll error: let both reads report it
  int mask = 0;
  if (fds[0].revents != 0) mask |= 1;
  if (fds[1].revents != 0) mask |= 2;
  return mask;
}

bool RawTerminal::Enter(int fd) {
  if (!isatty(fd)) return true;
  struct termios settings;
  if (tcgetattr(fd, &settings) != 0) return false;
  g_saved_termios = settings;
  g_saved_fd = fd;
  fd_ = fd;
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  settings.c_cflag |= CS8;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSAFLUSH, &settings) == 0;
}

void RawTerminal::Restore() {
  if (fd_ < 0) return;
  tcsetattr(fd_, TCSAFLUSH, &g_saved_termios);
  g_saved_fd = -1;
  fd_ = -1;
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

void InstallSignalHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnEndingSignal;
  // One handler at a time: a burst of signals is taken in turn.
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    sigaction(signal_number, &action, nullptr);
  }
  // A write to a line whose other end has gone must return EPIPE, not kill.
  signal(SIGPIPE, SIG_IGN);
}

int PendingSignal() { return g_pending_signal; }

void ClearPendingSignal() { g_pending_signal = 0; }

const char* SignalName(int signal_number) {
  switch (signal_number) {
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
  }
}

}  // namespace doorkit
