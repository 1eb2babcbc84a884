#include "doorkit/os/line_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/os/console_io.h"

namespace doorkit {
namespace {

// A pair of connected descriptors, closed at the end of the test.
struct Pair {
  int ends[2] = {-1, -1};
  ~Pair() {
    for (int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void Close(int i) {
    close(ends[i]);
    ends[i] = -1;
  }
};

Pair SocketPair() {
  Pair pair;
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair.ends), 0);
  return pair;
}

Pair Pipe() {
  Pair pair;
  EXPECT_EQ(pipe(pair.ends), 0);
  return pair;
}

// A pseudo-terminal standing in for a serial port: ends[0] the master (the
// modem's side), ends[1] the slave (the port), named `device`.
Pair PortStandIn(std::string& device) {
  Pair pair;
  char name[128];
  EXPECT_EQ(openpty(&pair.ends[0], &pair.ends[1], name, nullptr, nullptr), 0);
  device = name;
  return pair;
}

TEST(LineIoTest, OnlyAnOpenSocketIsASocket) {
  SystemLineOpener lines;
  Pair sockets = SocketPair();
  Pair pipe_ends = Pipe();
  EXPECT_TRUE(lines.IsSocket(sockets.ends[0]));
  EXPECT_FALSE(lines.IsSocket(pipe_ends.ends[0]));
  EXPECT_FALSE(lines.IsSocket(-1));
  const int closed = sockets.ends[1];
  sockets.Close(1);
  EXPECT_FALSE(lines.IsSocket(closed));
}

TEST(LineIoTest, SocketCarriesBytesBothWaysAndShowsTheCallerLeaving) {
  SystemLineOpener lines;
  Pair sockets = SocketPair();
  std::unique_ptr<Channel> line = lines.OpenSocket(sockets.ends[0]);
  ASSERT_EQ(write(sockets.ends[1], "hi", 2), 2);
  std::string got;
  EXPECT_EQ(line->Read(got, 1000), ReadStatus::kData);
  EXPECT_EQ(got, "hi");
  EXPECT_TRUE(line->Write("there"));
  char buffer[16];
  EXPECT_EQ(read(sockets.ends[1], buffer, sizeof buffer), 5);
  EXPECT_FALSE(line->HungUp());

  sockets.Close(1);
  EXPECT_TRUE(line->HungUp());
  EXPECT_EQ(line->Read(got, 1000), ReadStatus::kClosed);
  EXPECT_FALSE(line->Write("gone"));  // EPIPE, and no SIGPIPE ends the test
}

TEST(LineIoTest, StandardStreamsShowAHangUpOnEitherSide) {
  Pair input = Pipe();
  Pair output = Pipe();
  FdChannel stdio(input.ends[0], output.ends[1]);
  EXPECT_FALSE(stdio.HungUp());
  output.Close(0);  // nobody reads the door's output any more
  EXPECT_TRUE(stdio.HungUp());

  Pair input2 = Pipe();
  Pair output2 = Pipe();
  FdChannel stdio2(input2.ends[0], output2.ends[1]);
  input2.Close(1);  // the caller's side of the input is gone
  EXPECT_TRUE(stdio2.HungUp());
}

// The kit's one wait, asked for input on two descriptors.
int WaitForEitherInput(int first_fd, int second_fd, int64_t timeout_ms) {
  const InputPoller::Watch watches[2] = {{first_fd, true}, {second_fd, true}};
  return WaitForDescriptors(watches, 2, timeout_ms);
}

TEST(LineIoTest, WaitForEitherInputSaysWhichHasInput) {
  Pair first = Pipe();
  Pair second = Pipe();
  EXPECT_EQ(WaitForEitherInput(first.ends[0], second.ends[0], 0), 0);
  ASSERT_EQ(write(second.ends[1], "x", 1), 1);
  EXPECT_EQ(WaitForEitherInput(first.ends[0], second.ends[0], 1000), 2);
  ASSERT_EQ(write(first.ends[1], "y", 1), 1);
  EXPECT_EQ(WaitForEitherInput(first.ends[0], second.ends[0], 1000), 3);
  first.Close(1);
  char buffer[4];
  ASSERT_EQ(read(first.ends[0], buffer, sizeof buffer), 1);
  EXPECT_EQ(WaitForEitherInput(first.ends[0], -1, 1000), 1);  // an end of input is something to read
}

// A pause watches the line for its hang-up alone: input typed ahead does
// not end it, every kind of line's going does.
TEST(LineIoTest, AWaitForAHangUpIsEndedByTheLineGoingNotByInput) {
  struct Case {
    const char* what;
    Pair (*make)();
    int watched;  // the end the door holds
    int other;    // the caller's end
  };
  const Case cases[] = {
      {"socket", SocketPair, 0, 1},
      {"pipe", Pipe, 0, 1},
  };
  for (const Case& c : cases) {
    Pair pair = c.make();
    const InputPoller::Watch hang_up{pair.ends[c.watched], false};
    ASSERT_EQ(write(pair.ends[c.other], "k", 1), 1) << c.what;
    EXPECT_EQ(WaitForDescriptors(&hang_up, 1, 0), 0) << c.what;
    const InputPoller::Watch input{pair.ends[c.watched], true};
    EXPECT_EQ(WaitForDescriptors(&input, 1, 0), 1) << c.what;
    pair.Close(c.other);
    EXPECT_EQ(WaitForDescriptors(&hang_up, 1, 0), 1) << c.what;
  }
  std::string device;
  Pair port = PortStandIn(device);
  const InputPoller::Watch hang_up{port.ends[1], false};
  EXPECT_EQ(WaitForDescriptors(&hang_up, 1, 0), 0);
  port.Close(0);
  EXPECT_EQ(WaitForDescriptors(&hang_up, 1, 0), 1);
}

// The ending signal that comes after the kit looked at the flag but before
// it went to sleep: held back (blocked) until the wait starts, it must end
// the wait at once rather than after the time asked for.
TEST(LineIoTest, AnEndingSignalBetweenTheCheckAndTheSleepEndsTheWait) {
  InstallSignalHandlers();
  ClearPendingSignal();
  sigset_t hang_up;
  sigset_t before;
  sigemptyset(&hang_up);
  sigaddset(&hang_up, SIGHUP);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &hang_up, &before), 0);
  ASSERT_EQ(raise(SIGHUP), 0);
  EXPECT_EQ(PendingSignal(), 0);  // not yet delivered: the check before the wait sees nothing
  Pair quiet = Pipe();
  const InputPoller::Watch input{quiet.ends[0], true};
  EXPECT_EQ(WaitForDescriptors(&input, 1, 30000), -1);
  EXPECT_EQ(PendingSignal(), SIGHUP);
  // One already pending keeps any further wait from starting.
  EXPECT_EQ(WaitForDescriptors(&input, 1, 30000), -1);
  std::string got;
  FdChannel channel(quiet.ends[0], quiet.ends[1]);
  EXPECT_EQ(channel.Read(got, 30000), ReadStatus::kInterrupted);
  ASSERT_EQ(sigprocmask(SIG_SETMASK, &before, nullptr), 0);
  ClearPendingSignal();
}

TEST(LineIoTest, OnlyASerialPortsHangUpMustBeAskedFor) {
  SystemLineOpener lines;
  Pair sockets = SocketPair();
  EXPECT_FALSE(lines.OpenSocket(sockets.ends[0])->HangUpMustBeAsked());
  EXPECT_FALSE(FdChannel(0, 1).HangUpMustBeAsked());
  std::string device;
  Pair port = PortStandIn(device);
  LineFailure failure;
  std::unique_ptr<Channel> line = lines.OpenSerial(device, 0, failure);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->HangUpMustBeAsked());
}

TEST(LineIoTest, SerialPortIsSetUpForAModemAndPutBackAfterwards) {
  std::string device;
  Pair port = PortStandIn(device);
  termios before{};
  ASSERT_EQ(tcgetattr(port.ends[1], &before), 0);

  SystemLineOpener lines;
  LineFailure failure;
  std::unique_ptr<Channel> line = lines.OpenSerial(device, 19200, failure);
  ASSERT_NE(line, nullptr) << failure.call << ": " << failure.error;
  termios settings{};
  ASSERT_EQ(tcgetattr(port.ends[1], &settings), 0);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CLOCAL), 0u);
  EXPECT_NE(settings.c_cflag & HUPCL, 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B19200));

  // A pseudo-terminal has no modem lines: it has carrier until it hangs up.
  EXPECT_FALSE(line->HungUp());
  ASSERT_EQ(write(port.ends[0], "\r", 1), 1);
  std::string got;
  EXPECT_EQ(line->Read(got, 1000), ReadStatus::kData);
  EXPECT_EQ(got, "\r");

  line.reset();
  ASSERT_EQ(tcgetattr(port.ends[1], &settings), 0);
  EXPECT_EQ(settings.c_cflag, before.c_cflag);
  EXPECT_EQ(settings.c_lflag, before.c_lflag);
}

TEST(LineIoTest, SerialPortHangUpIsSeen) {
  std::string device;
  Pair port = PortStandIn(device);
  SystemLineOpener lines;
  LineFailure failure;
  std::unique_ptr<Channel> line = lines.OpenSerial(device, 0, failure);
  ASSERT_NE(line, nullptr);
  port.Close(0);
  EXPECT_TRUE(line->HungUp());
}

TEST(LineIoTest, SerialPortThatCannotBeOpenedSaysWhy) {
  SystemLineOpener lines;
  LineFailure failure;
  EXPECT_EQ(lines.OpenSerial("/dev/no-such-port", 2400, failure), nullptr);
  EXPECT_EQ(failure.error, ENOENT);
  EXPECT_EQ(failure.call, "open /dev/no-such-port");
  EXPECT_EQ(lines.OpenSerial("/dev/null", 2400, failure), nullptr);
  EXPECT_EQ(failure.error, ENOTTY);
  EXPECT_EQ(failure.call, "tcgetattr /dev/null");
}

TEST(LineIoTest, SpeedsRoundDownToAStandardRate) {
  struct Case {
    long bits_per_second;
    unsigned code;
  };
  const Case cases[] = {{2400, B2400},   {38400, B38400}, {67600, B57600}, {115200, B115200},
                        {28800, B19200}, {10, B50},       {0, 0},          {99999999, B4000000}};
  for (const Case& c : cases) EXPECT_EQ(SerialSpeedCode(c.bits_per_second), c.code) << c.bits_per_second;
}

}  // namespace
}  // namespace doorkit
