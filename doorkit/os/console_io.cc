// File descriptors, poll, termios and signals for the door kit.
#include "doorkit/os/console_io.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "doorkit/file_names.h"
#include "doorkit/kit_errors.h"
#include "doorkit/os/time_zone.h"

namespace doorkit {
namespace {

volatile sig_atomic_t g_pending_signal = 0;
// When the pending signal came, in seconds of the monotonic clock.
volatile sig_atomic_t g_pending_since_s = 0;

// A hang-up often comes as a burst: the terminal's own SIGHUP, the board's,
// then its SIGTERM. Only a signal this long after the first shows that the
// program is stuck rather than still ending.
constexpr int kStuckAfterSeconds = 2;

// The standard descriptors' facts once asked (IsTerminal, DescriptorStatus).
struct StandardFacts {
  bool status_asked = false;
  int status_error = 0;
  struct stat status {};
  int terminal = -1;  // -1 not yet asked
};
StandardFacts g_standard[3];

bool IsStandard(int fd) { return fd >= 0 && fd <= 2; }

int MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<int>(now.tv_sec);
}

// The forced end's error file, and the local time's offset from UTC when it
// was set (the handler cannot ask for the time zone). The path is kept in
// two buffers: a new one is copied into the buffer the handler is not
// reading and then published by its index, so a signal that comes during
// the copy still finds a whole path, the one before.
char g_forced_end_paths[2][4096] = {};
std::atomic<int> g_forced_end_path_index{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the index");
volatile sig_atomic_t g_utc_offset_s = 0;

// A signal handler's string building: appends to a fixed buffer.
struct LineBuffer {
  char* out;
  size_t size;
  size_t length = 0;
  void Add(const char* text) {
    while (*text != '\0' && length + 1 < size) out[length++] = *text++;
    if (size > 0) out[length] = '\0';
  }
  void AddNumber(int64_t value, int digits) {
    char reversed[24];
    int count = 0;
    const bool negative = value < 0;
    uint64_t rest = negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    do {
      reversed[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest > 0 && count < 20);
    while (count < digits) reversed[count++] = '0';
    char text[26];
    int at = 0;
    if (negative) text[at++] = '-';
    while (count > 0) text[at++] = reversed[--count];
    text[at] = '\0';
    Add(text);
  }
};

// The error file's name a forced end is to find before it may be needed
// (LogForcedEndLater); empty once found.
std::string& ForcedEndName() {
  static std::string name;
  return name;
}

// The terminal settings to put back if a signal forces an immediate exit.
// The descriptor is published after the settings are stored (a release
// store the handler reads with an acquire load, lock-free and so safe in a
// handler), so a handler that sees it also sees the whole settings.
struct termios g_saved_termios;
std::atomic<int> g_saved_fd{-1};

void OnEndingSignal(int signal_number) {
  if (g_pending_signal != 0) {
    if (MonotonicSeconds() - g_pending_since_s < kStuckAfterSeconds) return;
    // The program did not end after the first signal: leave now, but never
    // with the terminal in raw mode. Records are written by single system
    // calls, so none is left half written.
    if (const int saved_fd = g_saved_fd.load(std::memory_order_acquire); saved_fd >= 0) {
      tcsetattr(saved_fd, TCSANOW, &g_saved_termios);
    }
    WriteForcedEndLine(signal_number);
    _exit(kForcedEndExitBase + signal_number);
  }
  g_pending_since_s = MonotonicSeconds();
  g_pending_signal = signal_number;
}

constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// One ppoll() on `fds` for up to timeout_ms (negative: no limit). The ending
// signals are blocked while the pending flag is looked at and unblocked only
// inside ppoll(), so one that comes after the look interrupts the sleep
// instead of waiting behind it. Outside a wait they stay unblocked: a door
// stuck elsewhere can still be forced out. Returns poll()'s count, 0 on
// timeout, -1 with errno on failure or EINTR.
int WaitRaceFree(pollfd* fds, nfds_t count, int64_t timeout_ms) {
  // A look that cannot sleep has no race to guard against.
  if (timeout_ms == 0) {
    if (g_pending_signal != 0) {
      errno = EINTR;
      return -1;
    }
    return poll(fds, count, 0);
  }
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  sigset_t outside;
  sigprocmask(SIG_BLOCK, &ending, &outside);
  int result = -1;
  int error = EINTR;
  if (g_pending_signal == 0) {
    sigset_t during = outside;
    for (int signal_number : kEndingSignals) sigdelset(&during, signal_number);
    timespec limit{};
    if (timeout_ms >= 0)
      limit = {static_cast<time_t>(timeout_ms / 1000), static_cast<long>(timeout_ms % 1000) * 1000000L};
    result = ppoll(fds, count, timeout_ms < 0 ? nullptr : &limit, &during);
    error = errno;
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  errno = error;
  return result;
}

}  // namespace

ReadStatus FdChannel::Read(std::string& out, int64_t timeout_ms) {
  pollfd pfd{in_fd_, POLLIN, 0};
  const int ready = WaitRaceFree(&pfd, 1, timeout_ms);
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

FdChannel::~FdChannel() {
  if (own_fd_ >= 0) close(own_fd_);
}

void FdChannel::ChooseWriter() {
  struct stat info;
  if (DescriptorStatus(out_fd_, info) != 0) {
    writer_ = Writer::kDirect;  // the write fails and says why
    return;
  }
  if (S_ISSOCK(info.st_mode)) {
    writer_ = Writer::kSocket;
    return;
  }
  // A file or a device other than a terminal never makes a write wait.
  const bool pipe = S_ISFIFO(info.st_mode);
  if (!(pipe || IsTerminal(out_fd_))) {
    writer_ = Writer::kDirect;
    return;
  }
  const int flags = fcntl(out_fd_, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (!blocking) {
    writer_ = Writer::kDirect;
    return;
  }
  // The same terminal or pipe, through a description of its own.
  const std::string path = "/proc/self/fd/" + std::to_string(out_fd_);
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat own;
  if (fd >= 0 && fstat(fd, &own) == 0 && own.st_dev == info.st_dev && own.st_ino == info.st_ino) {
    own_fd_ = fd;
    writer_ = Writer::kOwnDescription;
    return;
  }
  if (fd >= 0) close(fd);
  writer_ = Writer::kPolled;
  polled_piece_ = pipe ? PIPE_BUF : 1;
}

int64_t FdChannel::WriteSome(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (writer_ == Writer::kUnknown) ChooseWriter();
  ssize_t put = -1;
  switch (writer_) {
    case Writer::kSocket: put = send(out_fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL); break;
    case Writer::kOwnDescription: put = write(own_fd_, bytes.data(), bytes.size()); break;
    case Writer::kPolled: {
      pollfd pfd{out_fd_, POLLOUT, 0};
      if (poll(&pfd, 1, 0) <= 0) return 0;
      if ((pfd.revents & POLLOUT) == 0) return -1;  // only a hang-up or an error
      put = write(out_fd_, bytes.data(), bytes.size() < polled_piece_ ? bytes.size() : polled_piece_);
      break;
    }
    case Writer::kUnknown:
    case Writer::kDirect: put = write(out_fd_, bytes.data(), bytes.size()); break;
  }
  if (put >= 0) return put;
  // Nothing taken now; a signal that cut the call short is seen by the wait.
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;  // EPIPE, EIO, ECONNRESET: the other side is gone
}

bool FdChannel::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const int64_t put = WriteSome(bytes);
    if (put < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
    if (put > 0) continue;
    // The door may stay here a while: from now on a forced end must find
    // its error file and date.
    ReadyForcedEnd();
    pollfd pfd{out_fd_, POLLOUT, 0};
    const int ready = poll(&pfd, 1, kWriteStallMs);
    if (ready == 0 || (ready < 0 && errno != EINTR)) return false;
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

int WaitForDescriptors(const InputPoller::Watch* watches, int count, int64_t timeout_ms) {
  pollfd fds[4];
  const nfds_t used = static_cast<nfds_t>(count < 4 ? count : 4);
  for (nfds_t i = 0; i < used; ++i) {
    // Without input or room asked for, only the other side going wakes the
    // wait: POLLHUP and POLLERR always count; POLLRDHUP is a socket's peer
    // closing.
    short events = watches[i].input ? POLLIN : 0;
    if (watches[i].output) events |= POLLOUT;
    if (events == 0) events = POLLRDHUP;
    fds[i] = {watches[i].fd, events, 0};
  }
  const int ready = WaitRaceFree(fds, used, timeout_ms);
  if (ready < 0) {
    if (errno != EINTR) return (1 << used) - 1;  // a poll error: let every watcher look for itself
    return g_pending_signal != 0 ? -1 : 0;       // another signal: nothing happened
  }
  int mask = 0;
  for (nfds_t i = 0; i < used; ++i) {
    if (fds[i].revents != 0) mask |= 1 << i;
  }
  return mask;
}

bool RawTerminal::Enter(int fd) {
  if (!IsTerminal(fd)) return true;
  struct termios settings;
  if (tcgetattr(fd, &settings) != 0) return false;
  // Withdrawn while the settings are rewritten, then published again.
  g_saved_fd.store(-1, std::memory_order_release);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_saved_termios = settings;
  g_saved_fd.store(fd, std::memory_order_release);
  fd_ = fd;
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  settings.c_cflag |= CS8;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: that waits for the output to drain, which a
  // caller who does not read never lets happen. Typed-ahead input is still
  // dropped.
  tcflush(fd, TCIFLUSH);
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

void RawTerminal::Restore() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIFLUSH);
  tcsetattr(fd_, TCSANOW, &g_saved_termios);
  g_saved_fd.store(-1, std::memory_order_release);
  fd_ = -1;
}

int DescriptorStatus(int fd, struct stat& info) {
  if (!IsStandard(fd)) return fstat(fd, &info) == 0 ? 0 : errno;
  StandardFacts& facts = g_standard[fd];
  if (!facts.status_asked) {
    facts.status_asked = true;
    facts.status_error = fstat(fd, &facts.status) == 0 ? 0 : errno;
  }
  info = facts.status;
  return facts.status_error;
}

bool IsTerminal(int fd) {
  if (!IsStandard(fd)) return isatty(fd) == 1;
  StandardFacts& facts = g_standard[fd];
  if (facts.terminal < 0) {
    const bool no_device = facts.status_asked && facts.status_error == 0 && !S_ISCHR(facts.status.st_mode);
    facts.terminal = no_device ? 0 : isatty(fd) == 1 ? 1 : 0;
  }
  return facts.terminal == 1;
}

// The path the handler writes its line to; a longer one than it can keep
// leaves it none.
static void KeepForcedEndPath(const std::string& path) {
  // The program is single-threaded: only a handler runs beside this, and it
  // reads the buffer published now, never the spare one written here.
  const int spare = 1 - g_forced_end_path_index.load(std::memory_order_relaxed);
  char* into = g_forced_end_paths[spare];
  const size_t length = path.size() < sizeof g_forced_end_paths[spare] ? path.size() : 0;
  std::memcpy(into, path.data(), length);
  into[length] = '\0';
  g_forced_end_path_index.store(spare, std::memory_order_release);
}

const char* ForcedEndPathForHandler() {
  return g_forced_end_paths[g_forced_end_path_index.load(std::memory_order_acquire)];
}

void LogForcedEndLater(const std::string& name) {
  ForcedEndName() = name;
  // Until it is found, the forced end writes to the name as given.
  KeepForcedEndPath(name);
}

void ReadyForcedEnd() {
  std::string& name = ForcedEndName();
  if (name.empty()) return;
  LogForcedEndTo(PathForName(name));
  name.clear();
}

void LogForcedEndTo(const std::string& path) {
  KeepForcedEndPath(path);
  GuardTimeZoneFile();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  g_utc_offset_s = static_cast<sig_atomic_t>(local.tm_gmtoff);
}

size_t FormatForcedEndLine(char* out, size_t size, int signal_number, int64_t local_seconds) {
  // The civil date of a day count (days from 1970-01-01), without the C
  // library, which a signal handler may not call.
  int64_t days = local_seconds / 86400;
  int64_t second_of_day = local_seconds % 86400;
  if (second_of_day < 0) {
    second_of_day += 86400;
    --days;
  }
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

  LineBuffer line{out, size};
  line.Add("Forced end - ");
  line.Add(SignalName(signal_number));
  line.Add(" received again while the door was ending; exit code ");
  line.AddNumber(kForcedEndExitBase + signal_number, 1);
  line.Add(". ");
  line.AddNumber(month, 2);
  line.Add("-");
  line.AddNumber(day, 2);
  line.Add("-");
  line.AddNumber(year, 4);
  line.Add(" ");
  line.AddNumber(second_of_day / 3600, 2);
  line.Add(":");
  line.AddNumber(second_of_day / 60 % 60, 2);
  line.Add(":");
  line.AddNumber(second_of_day % 60, 2);
  line.Add("\r\n");
  return line.length;
}

void WriteForcedEndLine(int signal_number) {
  const char* const path = ForcedEndPathForHandler();
  if (path[0] == '\0') return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char text[256];
  const size_t length = FormatForcedEndLine(text, sizeof text, signal_number, now.tv_sec + g_utc_offset_s);
  bool created = false;
  // As every append to the error file: never through a link, never waiting
  // on a FIFO, only into a regular file of one name.
  int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
      close(fd);
      return;
    }
  }
  if (fd < 0 && errno == ENOENT) {
    fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    created = fd >= 0;
  }
  if (fd < 0) return;
  const bool whole = write(fd, text, length) == static_cast<ssize_t>(length);
  const bool closed = close(fd) == 0;
  if (created && !(whole && closed)) unlink(path);
}

// Whether a write to fd can raise SIGPIPE: a pipe, a socket, or a
// descriptor whose status cannot be had.
static bool MayRaiseSigpipe(int fd) {
  struct stat info;
  if (DescriptorStatus(fd, info) != 0) return true;
  return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

void InstallSignalHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnEndingSignal;
  // One handler at a time: a burst of signals is taken in turn.
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kEndingSignals) {
    sigaction(signal_number, &action, nullptr);
  }
  // A write to a line whose other end has gone must return EPIPE, not kill.
  // Only a pipe or socket raises SIGPIPE: with standard output on a
  // terminal, a file or /dev/null there is nothing to ignore (a socket or
  // serial line the kit opens ignores it itself, in line_io.cc; standard
  // error is seen to before its first line, IgnoreSigpipeFor).
  IgnoreSigpipeFor(STDOUT_FILENO);
}

void IgnoreSigpipeFor(int fd) {
  if (MayRaiseSigpipe(fd)) signal(SIGPIPE, SIG_IGN);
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
