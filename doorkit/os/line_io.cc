// Sockets and serial ports for the caller's line.
#include "doorkit/os/line_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/os/console_io.h"

namespace doorkit {
namespace {

struct SpeedCode {
  long bits_per_second;
  speed_t code;
};

constexpr SpeedCode kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// A serial port: the bytes go through an FdChannel. Carrier is the modem's
// DCD, which nothing reports by itself, so the kit asks for it once a second.
//
// The port's own settings are put back before it is closed, so the board
// finds it as it left it (and a door that ends normally does not hang up a
// caller the board still holds through HUPCL).
class SerialChannel final : public Channel {
 public:
  SerialChannel(int fd, const termios& saved) : fd_(fd), io_(fd, fd), saved_(saved) {}
  ~SerialChannel() override {
    tcsetattr(fd_, TCSANOW, &saved_);  // nothing to do about a failure at the end
    close(fd_);
  }
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;

  ReadStatus Read(std::string& out, int64_t timeout_ms) override { return io_.Read(out, timeout_ms); }
  bool Write(std::string_view bytes) override { return io_.Write(bytes); }
  int64_t WriteSome(std::string_view bytes) override { return io_.WriteSome(bytes); }
  int PollFd() const override { return fd_; }
  int OutputFd() const override { return fd_; }

  // A device without modem lines (a pseudo-terminal standing in for a port)
  // answers TIOCMGET with an error; it then counts as having carrier until
  // it hangs up.
  bool HangUpMustBeAsked() const override { return true; }
  bool HungUp() override {
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR) == 0) return true;
    return io_.HungUp();
  }

 private:
  int fd_;
  FdChannel io_;
  termios saved_;
};

std::unique_ptr<Channel> Fail(LineFailure& failure, const std::string& call, int fd) {
  failure = {errno, call};
  if (fd >= 0) close(fd);
  return nullptr;
}

}  // namespace

unsigned SerialSpeedCode(long bits_per_second) {
  if (bits_per_second <= 0) return 0;
  speed_t code = kSpeeds[0].code;
  for (const SpeedCode& speed : kSpeeds) {
    if (speed.bits_per_second <= bits_per_second) code = speed.code;
  }
  return code;
}

bool SystemLineOpener::IsSocket(int fd) {
  struct stat info;
  return fd >= 0 && fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

std::unique_ptr<Channel> SystemLineOpener::OpenSocket(int fd) {
  // A write to a socket whose caller has gone must fail with EPIPE rather
  // than end the program.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<FdChannel>(fd, fd);
}

std::unique_ptr<Channel> SystemLineOpener::OpenSerial(const std::string& device, long speed, LineFailure& failure) {
  // Without O_NONBLOCK, opening a port without CLOCAL waits for carrier.
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(failure, "open " + device, -1);
  termios saved;
  if (tcgetattr(fd, &saved) != 0) return Fail(failure, "tcgetattr " + device, fd);
  termios settings = saved;
  cfmakeraw(&settings);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CLOCAL | CRTSCTS);
  settings.c_cflag |= CS8 | CREAD | HUPCL;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (const speed_t code = SerialSpeedCode(speed); code != 0) {
    if (cfsetispeed(&settings, code) != 0 || cfsetospeed(&settings, code) != 0) {
      return Fail(failure, "cfsetspeed " + device, fd);
    }
  }
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return Fail(failure, "tcsetattr " + device, fd);
  return std::make_unique<SerialChannel>(fd, saved);
}

}  // namespace doorkit
