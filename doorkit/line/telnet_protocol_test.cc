/*
 * Drives TelnetProtocol with hand-written byte strings and compares the caller's data, the
 * answers, the option states and the window size. The table tests give each case a fresh object,
 * so no negotiation state leaks between cases, and feed it through Receive, which must carry on
 * where the last read stopped. Where Start falls among those calls matters, because options
 * settled before it change what it offers. In the literals FF opens a command, FB, FC, FD and FE
 * are WILL, WONT, DO and DONT, and FA to FF F0 encloses a subnegotiation.
 */
#include "doorkit/line/telnet_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace doorkit {
namespace {

using namespace std::string_literals;  // literals with NUL bytes in them
using State = TelnetProtocol::OptionState;

// What the door sends at start, whatever came before it.
const std::string kOffers = "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f"s;

// Options in the state they should end in: (option, door's side, client's side).
struct Expected {
  unsigned char option;
  State us;
  State him;
};

struct BoardCase {
  const char* what;
  std::string before_start;         // what the client sent before the door started
  std::vector<std::string> chunks;  // what the client sends after it, read by read
  std::string data;                 // the caller's bytes the door reads
  std::string replies;              // what the door answers after its offers
  // Only the options listed are compared. The board that negotiated everything, for one, leaves
  // option 0 out, so its state goes unchecked there.
  std::vector<Expected> options;
};

// An answer to an offer must settle the option silently, since answering an answer is what makes a
// loop. In the refusal case WILL 24, WILL 32 and DO 5 get DONT 24, DONT 32 and WONT 5, and the
// repeats in the second read add nothing.
TEST(TelnetProtocolTest, EveryBoardsHandOverEndsInCharacterModeWithoutLoops) {
  // A literal holding a NUL needs the s suffix, or its conversion to std::string stops at that
  // NUL. Some are split in two because a \x escape takes in every hex digit after it: "\xf0" and
  // "5" must not run together.
  const BoardCase cases[] = {
      {"the board negotiated nothing: the client answers the door's offers",
       "",
       {"\xff\xfd\x01\xff\xfd\x03\xff\xfd\x00\xff\xfb\x00\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s
        "5"s},
       "5",
       "",
       {{1, State::kYes, State::kNo},
        {3, State::kYes, State::kNo},
        {0, State::kYes, State::kYes},
        {31, State::kNo, State::kYes}}},
      {"the board offered WILL ECHO and WILL SGA and handed over before reading the answers",
       "\xff\xfd\x01\xff\xfd\x03",
       {"\xff\xfd\x00\xff\xfb\x00\xff\xfb\x1f"s, "x"},
       "x",
       "",
       {{1, State::kYes, State::kNo},
        {3, State::kYes, State::kNo},
        {0, State::kYes, State::kYes},
        {31, State::kNo, State::kYes}}},
      {"the board negotiated everything: the client ignores offers it has accepted",
       "",
       {"ab"},
       "ab",
       "",
       // Never answered, never turned off.
       {{1, State::kWantYes, State::kNo}, {3, State::kWantYes, State::kNo}, {31, State::kNo, State::kWantYes}}},
      {"the client asks for echo before the door offers it: accepted once, not offered again",
       "\xff\xfd\x01",
       {"\xff\xfd\x01\xff\xfd\x01"},
       "",
       "",
       {{1, State::kYes, State::kNo}}},
      {"the client's own offers are refused once each",
       "",
       {"\xff\xfb\x18\xff\xfb\x20\xff\xfd\x05", "\xff\xfb\x18\xff\xfd\x05"},
       "",
       "\xff\xfe\x18\xff\xfe\x20\xff\xfc\x05",
       {{24, State::kNo, State::kNo}, {5, State::kNo, State::kNo}}},
      {"the client turns echo off: the door agrees once",
       "",
       {"\xff\xfd\x01", "\xff\xfe\x01", "\xff\xfe\x01"},
       "",
       "\xff\xfc\x01",
       {{1, State::kNo, State::kNo}}},
      {"the client refuses binary: nothing to answer",
       "",
       {"\xff\xfc\x00\xff\xfe\x00"s},
       "",
       "",
       {{0, State::kNo, State::kNo}}},
      {"a client that repeats its answers gets no more answers",
       "",
       {"\xff\xfd\x01\xff\xfd\x01\xff\xfd\x03\xff\xfd\x03\xff\xfb\x1f\xff\xfb\x1f"},
       "",
       "",
       {{1, State::kYes, State::kNo}, {31, State::kNo, State::kYes}}},
  };
  for (const BoardCase& c : cases) {
    TelnetProtocol protocol;
    std::string data;
    // Answers given before Start go here unchecked, so the replies compared below hold only what
    // follows the offers.
    std::string early_replies;
    protocol.Receive(c.before_start, data, early_replies);
    protocol.Start();
    std::string replies;
    for (const std::string& chunk : c.chunks) protocol.Receive(chunk, data, replies);
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(replies, c.replies) << c.what;
    for (const Expected& e : c.options) {
      // The int cast prints the option as a number, not as a raw character.
      EXPECT_EQ(protocol.us(e.option), e.us) << c.what << ", option " << int(e.option);
      EXPECT_EQ(protocol.him(e.option), e.him) << c.what << ", option " << int(e.option);
    }
  }
}

// An option the client raised first is answered at once and then left out of the offers: DO 1 gets
// WILL 1, and Start sends the other four commands without WILL 1.
TEST(TelnetProtocolTest, StartOffersWhatTheClientHasNotAskedFor) {
  struct Case {
    const char* what;
    std::string before_start;
    std::string replies;  // to what came before
    std::string offers;
  };
  const Case cases[] = {
      {"a fresh connection", "", "", kOffers},
      {"the client asked for echo", "\xff\xfd\x01", "\xff\xfb\x01",
       "\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f"s},
      {"the client offered its window size", "\xff\xfb\x1f", "\xff\xfd\x1f",
       "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00"s},
  };
  for (const Case& c : cases) {
    TelnetProtocol protocol;
    std::string data;
    std::string replies;
    protocol.Receive(c.before_start, data, replies);
    EXPECT_EQ(replies, c.replies) << c.what;
    EXPECT_EQ(protocol.Start(), c.offers) << c.what;
  }
}

// Command bytes must never reach the data, however the reads cut them. NAWS carries columns before
// rows, high byte first: 00 84 00 32 is 132 columns and 50 rows, written WindowSize{50, 132}.
TEST(TelnetProtocolTest, DataCommandsAndSubnegotiations) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string data;
    std::optional<WindowSize> window;
  };
  // With the option byte 0x18 before it this makes 1024 bytes, so the limit is reached exactly and
  // the whole of "keys" must come through.
  const std::string long_junk(1023, 'j');
  const Case cases[] = {
      {"plain bytes", {"abc\xb0"}, "abc\xb0", std::nullopt},
      {"an escaped 0xFF is data",
       {"a\xff\xff"
        "b"},
       "a\xff"
       "b",
       std::nullopt},
      {"two-byte commands skipped", {"\xff\xf1\xff\xf9ok"}, "ok", std::nullopt},
      {"CR NUL and CR LF pass as they are",
       {"1\r\0"
        "2\r\n"s},
       "1\r\0"
       "2\r\n"s,
       std::nullopt},
      {"a command split between reads",
       {"a\xff", "\xfb",
        "\x18"
        "b"},
       "ab",
       std::nullopt},
      {"NAWS gives the window size", {"\xff\xfa\x1f\x00\x84\x00\x32\xff\xf0k"s}, "k", WindowSize{50, 132}},
      {"NAWS split between reads", {"\xff\xfa\x1f\x00"s, "\x50\x00"s, "\x18\xff", "\xf0z"}, "z", WindowSize{24, 80}},
      {"NAWS with an escaped 255", {"\xff\xfa\x1f\x00\xff\xff\x00\x19\xff\xf0"s}, "", WindowSize{25, 255}},
      {"NAWS with a zero size is not taken", {"\xff\xfa\x1f\x00\x00\x00\x00\xff\xf0"s}, "", std::nullopt},
      {"NAWS of the wrong length is not taken", {"\xff\xfa\x1f\x00\x50\x18\xff\xf0"s}, "", std::nullopt},
      {"another subnegotiation skipped", {"x\xff\xfa\x18\x00VT100\xff\xf0y"s}, "xy", std::nullopt},
      {"a command inside a subnegotiation ends it", {"\xff\xfa\x18\x01\xff\xf1k"}, "k", std::nullopt},
      {"an unended subnegotiation gives the keys back after 1 KiB",
       {"\xff\xfa\x18", long_junk, "keys"},
       "keys",
       std::nullopt},
      {"an unended subnegotiation of 1 KiB in one read", {"\xff\xfa\x18" + long_junk + "keys"}, "keys", std::nullopt},
  };
  for (const Case& c : cases) {
    TelnetProtocol protocol;
    protocol.Start();
    std::string data;
    // Receive needs somewhere to put its answers, but this test does not compare them.
    std::string replies;
    for (const std::string& chunk : c.chunks) protocol.Receive(chunk, data, replies);
    EXPECT_EQ(data, c.data) << c.what;
    // ASSERT leaves the test on a mismatch, so the dereferences below never touch an empty
    // optional.
    ASSERT_EQ(protocol.window_size().has_value(), c.window.has_value()) << c.what;
    if (c.window) {
      EXPECT_EQ(protocol.window_size()->rows, c.window->rows) << c.what;
      EXPECT_EQ(protocol.window_size()->columns, c.window->columns) << c.what;
    }
  }
}

// The reverse of the escaped 0xFF case above: three bytes with FF at both ends become five, and DB
// stays single.
TEST(TelnetProtocolTest, EscapeDoublesEveryFF) {
  EXPECT_EQ(TelnetProtocol::Escape("plain"), "plain");
  EXPECT_EQ(TelnetProtocol::Escape("\xff\xdb\xff"), "\xff\xff\xdb\xff\xff");
}

}  // namespace
}  // namespace doorkit
