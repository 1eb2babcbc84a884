/*
 * Feeds a TelnetChannel scripted socket input through a fake console and checks what comes out:
 * the bytes the door reads, the replies written back on the socket, and the results of Read and
 * Write. Each table case builds a Link of its own, so neither a half-parsed command nor earlier
 * output reaches the next case.
 */
#include "doorkit/telnet_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "doorkit/testing/fake_platform.h"

namespace doorkit {
namespace {

using testing::FakeClock;
using testing::FakeConsole;
using namespace std::string_literals;  // literals with NUL bytes in them

// The clock is declared first so that it is destroyed last, after the channel and the console
// inside it that uses the clock.
struct Link {
  FakeClock clock;
  FakeConsole* socket = nullptr;  // owned by the channel
  std::unique_ptr<TelnetChannel> channel;
  Link() {
    auto fake = std::make_unique<FakeConsole>(clock);
    socket = fake.get();
    channel = std::make_unique<TelnetChannel>(std::move(fake));
  }
};

TEST(TelnetChannelTest, InputLosesItsCommandsAndOffersAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;  // as they arrive on the socket
    std::string data;                 // what the door reads
    std::string replies;              // what goes back on the socket
  };
  // Some literals are split because a \x escape takes in every hex digit that follows: "\xffb"
  // would be one escape, not 0xFF and then b.
  const Case cases[] = {
      {"plain bytes", {"abc\xb0"}, "abc\xb0", ""},
      {"an escaped 0xFF is data", {"a\xff\xff" "b"}, "a\xff" "b", ""},
      {"WILL ECHO is refused with DONT", {"\xff\xfb\x01x"}, "x", "\xff\xfe\x01"},
      {"DO BINARY is refused with WONT", {"\xff\xfd\x00y"s}, "y", "\xff\xfc\x00"s},
      {"WONT and DONT need no answer", {"\xff\xfc\x03\xff\xfe\x18z"}, "z", ""},
      {"subnegotiation skipped, escaped 0xFF inside", {"x\xff\xfa\x1f\x00\x50\xff\xff\x18\xff\xf0y"s}, "xy", ""},
      {"two-byte commands skipped", {"\xff\xf1\xff\xf9ok"}, "ok", ""},
      {"CR NUL and CR LF pass as they are", {"1\r\0" "2\r\n"s}, "1\r\0" "2\r\n"s, ""},
      {"a command split between reads", {"a\xff", "\xfb", "\x03" "b"}, "ab", "\xff\xfe\x03"},
      {"a subnegotiation split between reads", {"a\xff\xfa\x18", "\x01\xff", "\xf0" "b"}, "ab", ""},
  };
  for (const Case& c : cases) {
    Link link;
    for (const std::string& chunk : c.chunks) link.socket->Type(chunk);
    std::string data;
    // One Read per chunk, each expected to report kData even when it adds nothing, as for the lone
    // 0xFB in the middle of the split WILL.
    for (size_t i = 0; i < c.chunks.size(); ++i) EXPECT_EQ(link.channel->Read(data, 0), ReadStatus::kData) << c.what;
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(link.socket->output(), c.replies) << c.what;
  }
}

TEST(TelnetChannelTest, OutputDoublesEveryFF) {
  Link link;
  EXPECT_TRUE(link.channel->Write("plain"));
  // Three bytes go in and five come out: both 0xFF bytes are doubled, 0xDB is not.
  EXPECT_TRUE(link.channel->Write("\xff\xdb\xff"));
  EXPECT_EQ(link.socket->output(), "plain\xff\xff\xdb\xff\xff");
}

TEST(TelnetChannelTest, TheSocketClosingAndFailingPassesThrough) {
  Link link;
  link.socket->EndInput();
  std::string data;
  EXPECT_EQ(link.channel->Read(data, 0), ReadStatus::kClosed);
  link.socket->HangUp();
  EXPECT_FALSE(link.channel->Write("x"));
}

}  // namespace
}  // namespace doorkit
