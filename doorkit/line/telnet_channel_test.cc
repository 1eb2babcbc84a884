/*
 * Runs a TelnetChannel over a fake socket and compares both ends: what the door reads after telnet
 * commands are removed, and the exact bytes sent back. The first Read or Write sends the offers,
 * so the expected output starts with kOffers. The window size and a lost socket are checked
 * through the same pair.
 */
#include "doorkit/line/telnet_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "doorkit/testing/fake_platform.h"

namespace doorkit {
namespace {

using testing::FakeClock;
using testing::FakeConsole;
using namespace std::string_literals;  // literals with NUL bytes in them

// WILL ECHO, WILL SGA, WILL BINARY, DO BINARY, DO NAWS.
const std::string kOffers = "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f"s;

// The clock is declared first, so it is destroyed after the channel and the console built on it.
// The raw pointer is taken before the move, to reach the console once the channel owns it.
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

TEST(TelnetChannelTest, OffersGoFirstAndInputLosesItsCommands) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;  // as they arrive on the socket
    std::string data;                 // what the door reads
    std::string replies;              // what goes back on the socket after the offers
  };
  const Case cases[] = {
      {"plain bytes", {"abc\xb0"}, "abc\xb0", ""},
      {"the client's WILL ECHO is refused with DONT", {"\xff\xfb\x01x"}, "x", "\xff\xfe\x01"},
      {"the answers to the offers need no answer", {"\xff\xfd\x01\xff\xfd\x03\xff\xfd\x00\xff\xfb\x00y"s}, "y", ""},
      {"WONT and DONT of what is off need no answer", {"\xff\xfc\x03\xff\xfe\x18z"}, "z", ""},
      {"subnegotiation skipped, escaped 0xFF inside", {"x\xff\xfa\x18\x00\x50\xff\xff\x18\xff\xf0y"s}, "xy", ""},
      {"a subnegotiation split between reads",
       {"a\xff\xfa\x18", "\x01\xff",
        "\xf0"
        "b"},
       "ab",
       ""},
  };
  for (const Case& c : cases) {
    Link link;
    for (const std::string& chunk : c.chunks) link.socket->Type(chunk);
    std::string data;
    // One Read for each chunk. Read appends, so data grows over the calls; in the split case the
    // second chunk adds nothing and still reports kData.
    for (size_t i = 0; i < c.chunks.size(); ++i) EXPECT_EQ(link.channel->Read(data, 0), ReadStatus::kData) << c.what;
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(link.socket->output(), kOffers + c.replies) << c.what;
  }
}

TEST(TelnetChannelTest, OffersPrecedeTheFirstOutputAndFFIsDoubled) {
  Link link;
  EXPECT_TRUE(link.channel->Write("plain"));
  EXPECT_TRUE(link.channel->Write("\xff\xdb\xff"));
  EXPECT_EQ(link.socket->output(), kOffers + "plain\xff\xff\xdb\xff\xff");
}

TEST(TelnetChannelTest, TheWindowSizeComesFromNaws) {
  Link link;
  EXPECT_FALSE(link.channel->CallerWindow().has_value());
  // WILL NAWS, then the size with columns first, high byte before low: 0x0050 is 80 columns and
  // 0x0028 is 40 rows.
  link.socket->Type("\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x28\xff\xf0"s);
  std::string data;
  ASSERT_EQ(link.channel->Read(data, 0), ReadStatus::kData);
  ASSERT_TRUE(link.channel->CallerWindow().has_value());
  EXPECT_EQ(link.channel->CallerWindow()->rows, 40);
  EXPECT_EQ(link.channel->CallerWindow()->columns, 80);
}

TEST(TelnetChannelTest, TheSocketClosingAndFailingPassesThrough) {
  Link link;
  link.socket->EndInput();
  std::string data;
  EXPECT_EQ(link.channel->Read(data, 0), ReadStatus::kClosed);
  // The Read above has already used up the one start, so this failure comes from the socket's own
  // Write.
  link.socket->HangUp();
  EXPECT_FALSE(link.channel->Write("x"));
}

}  // namespace
}  // namespace doorkit
