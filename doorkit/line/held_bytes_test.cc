// What a wrapper of the caller's line holds while the line takes nothing,
// and what the telnet and UTF-8 wrappers pass on of their line.
#include "doorkit/line/held_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "doorkit/line/telnet_channel.h"
#include "doorkit/line/utf8_channel.h"

namespace doorkit {
namespace {

// A line that takes `room` bytes and then nothing, and tells the kit's wait
// what a serial port tells it.
class NarrowLine final : public Channel {
 public:
  ReadStatus Read(std::string&, int64_t) override { return ReadStatus::kTimeout; }
  bool Write(std::string_view bytes) override { return WriteSome(bytes) == static_cast<int64_t>(bytes.size()); }
  int64_t WriteSome(std::string_view bytes) override {
    if (gone) return -1;
    const size_t taken = std::min(room, bytes.size());
    room -= taken;
    taken_.append(bytes.substr(0, taken));
    return static_cast<int64_t>(taken);
  }
  bool HungUp() override { return gone; }
  bool HangUpMustBeAsked() const override { return true; }
  int PollFd() const override { return 41; }
  int OutputFd() const override { return 42; }

  size_t room = 0;
  bool gone = false;
  const std::string& taken() const { return taken_; }

 private:
  std::string taken_;
};

TEST(HeldBytesTest, TakesAllOrNothingAndHoldsOneConversion) {
  struct Case {
    const char* what;
    size_t room;          // what the line takes at first
    std::string later;    // offered while the first is held
    int64_t later_taken;  // what of it is taken
    size_t held;          // held afterwards
  };
  const Case cases[] = {
      {"the line takes nothing: the first is held, the next refused", 0, "def", 0, 6},
      {"the line takes part: the rest is held", 4, "def", 0, 2},
      {"the line takes all: the next goes on", 100, "def", 3, 0},
  };
  for (const Case& c : cases) {
    NarrowLine line;
    line.room = c.room;
    HeldBytes held;
    EXPECT_EQ(held.Pass(line, "abc", "aabbcc"), 3) << c.what;
    EXPECT_EQ(held.Pass(line, c.later, c.later), c.later_taken) << c.what;
    EXPECT_EQ(held.size(), c.held) << c.what;
    line.room = 100;
    EXPECT_TRUE(held.Flush(line)) << c.what;
    EXPECT_EQ(held.size(), 0u) << c.what;
    EXPECT_EQ(line.taken(), c.later_taken > 0 ? "aabbccdef" : "aabbcc") << c.what;
  }
}

TEST(HeldBytesTest, OwnBytesAreDroppedPastTheLimitAndAGoneLineIsTold) {
  NarrowLine line;
  HeldBytes held;
  const std::string answer(1000, 'x');
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(held.PassOwn(line, answer));
  EXPECT_LE(held.size(), kHeldAnswersLimit);
  line.gone = true;
  EXPECT_FALSE(held.Flush(line));
  EXPECT_EQ(held.Pass(line, "a", "a"), -1);
}

// Each wrapper passes on everything its line tells the kit's wait, and
// holds no more than one conversion while the line takes nothing.
TEST(LineWrappersTest, PassOnWhatTheLineTellsAndHoldLittle) {
  auto narrow = std::make_unique<NarrowLine>();
  NarrowLine& line = *narrow;
  TelnetChannel telnet(std::move(narrow));
  Utf8Channel utf8(telnet);
  for (Channel* channel : {static_cast<Channel*>(&telnet), static_cast<Channel*>(&utf8)}) {
    EXPECT_TRUE(channel->HangUpMustBeAsked());
    EXPECT_EQ(channel->PollFd(), 41);
    EXPECT_EQ(channel->OutputFd(), 42);
  }
  const std::string piece(1000, '\xdb');  // a full block: 3 bytes of UTF-8
  EXPECT_EQ(utf8.WriteSome(piece), 1000);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(utf8.WriteSome(piece), 0);
  EXPECT_LE(utf8.HeldOutput(), 3000u + 15u);  // one conversion and telnet's offers
  line.room = SIZE_MAX;
  EXPECT_EQ(utf8.WriteSome({}), 0);
  EXPECT_EQ(utf8.HeldOutput(), 0u);
  EXPECT_EQ(line.taken().size(), 15u + 3000u);
  line.gone = true;
  EXPECT_TRUE(utf8.HungUp());
  EXPECT_EQ(utf8.WriteSome(piece), -1);
}

}  // namespace
}  // namespace doorkit
