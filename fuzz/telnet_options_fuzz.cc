// The telnet option state and NAWS, driven straight through the protocol
// object. The input is read as a script of pieces: caller's data (sent
// escaped, so it is only data), option commands, window reports (NAWS
// subnegotiations, their 0xFF bytes doubled) and raw bytes of any kind.
// Properties: the door never answers an option twice in a row the same way
// (so no exchange can loop), every answer is one well-formed command and
// there are never more answers than commands came in, the door never asks
// to turn an option off by itself, and, while no raw bytes have come, the
// data is exactly the data sent and the window reported is the last one
// sent with both sizes above zero; after raw bytes a window reported still
// has both sizes within what two bytes can say.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <optional>
#include <string>

#include "doorkit/line/telnet_protocol.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace telnet = doorkit::telnet;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  std::string text;
  for (unsigned char byte : bytes) text += static_cast<char>(byte);
  return text;
}

// Option commands (IAC and a verb) in `bytes`, counted loosely: every
// command the door can answer is among them.
size_t CommandsIn(const std::string& bytes) {
  size_t count = 0;
  for (size_t at = 0; at + 1 < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) == telnet::kIac &&
        static_cast<unsigned char>(bytes[at + 1]) >= telnet::kWill) {
      ++count;
    }
  }
  return count;
}

// The door's answers so far, checked as they come: the last one per side
// and option must differ from the next about the same.
class AnswerLog {
 public:
  void Take(const std::string& replies) {
    FUZZ_CHECK(replies.size() % 3 == 0);
    for (size_t at = 0; at < replies.size(); at += 3) {
      const auto verb = static_cast<unsigned char>(replies[at + 1]);
      const auto option = static_cast<unsigned char>(replies[at + 2]);
      FUZZ_CHECK(static_cast<unsigned char>(replies[at]) == telnet::kIac);
      FUZZ_CHECK(verb >= telnet::kWill);
      const bool about_us = verb == telnet::kWill || verb == telnet::kWont;
      std::optional<unsigned char>& last = (about_us ? last_us_ : last_him_)[option];
      FUZZ_CHECK(last != verb);
      last = verb;
      ++count_;
    }
  }
  size_t count() const { return count_; }

 private:
  std::array<std::optional<unsigned char>, 256> last_us_{};
  std::array<std::optional<unsigned char>, 256> last_him_{};
  size_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  doorkit::TelnetProtocol protocol;
  // The door's own offers are no answers: after the client refuses one, it
  // may ask for the option itself, and the door then answers the same way.
  AnswerLog offers;
  offers.Take(protocol.Start());
  AnswerLog answers;

  std::string sent;           // every byte the client sent
  std::string data_sent;      // the caller's data among them
  std::string data_received;  // what the door took as data
  std::optional<doorkit::WindowSize> window_sent;
  bool raw = false;  // raw bytes came, and the exact properties no longer hold

  while (input.remaining_bytes() > 0) {
    std::string piece;
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: {
        const std::string text = input.ConsumeRandomLengthString(64);
        data_sent += text;
        piece = doorkit::TelnetProtocol::Escape(text);
        break;
      }
      case 1: {
        const auto verb = static_cast<unsigned char>(input.ConsumeIntegralInRange<int>(telnet::kWill, telnet::kDont));
        // Mostly the options the door cares about, so states change often.
        const auto option =
            input.ConsumeBool()
                ? input.PickValueInArray<unsigned char>({telnet::kBinary, telnet::kEcho, telnet::kSuppressGoAhead,
                                                         telnet::kTerminalType, telnet::kWindowSize})
                : input.ConsumeIntegral<unsigned char>();
        piece = Bytes({telnet::kIac, verb, option});
        break;
      }
      case 2: {
        const auto columns = input.ConsumeIntegral<uint16_t>();
        const auto rows = input.ConsumeIntegral<uint16_t>();
        const std::string sizes =
            Bytes({static_cast<unsigned char>(columns >> 8), static_cast<unsigned char>(columns & 0xff),
                   static_cast<unsigned char>(rows >> 8), static_cast<unsigned char>(rows & 0xff)});
        piece = Bytes({telnet::kIac, telnet::kSb, telnet::kWindowSize}) + doorkit::TelnetProtocol::Escape(sizes) +
                Bytes({telnet::kIac, telnet::kSe});
        if (columns > 0 && rows > 0) window_sent = doorkit::WindowSize{rows, columns};
        break;
      }
      case 3:
        piece = input.ConsumeRandomLengthString(32);
        raw = raw || !piece.empty();
        break;
    }
    sent += piece;
    // Fed in two cuts, so commands split between reads are exercised.
    const size_t cut = input.ConsumeIntegralInRange<size_t>(0, piece.size());
    std::string replies;
    protocol.Receive(std::string_view(piece).substr(0, cut), data_received, replies);
    protocol.Receive(std::string_view(piece).substr(cut), data_received, replies);
    answers.Take(replies);

    FUZZ_CHECK(answers.count() <= CommandsIn(sent));
    if (!raw) {
      FUZZ_CHECK(data_received == data_sent);
      FUZZ_CHECK(protocol.window_size().has_value() == window_sent.has_value());
      if (window_sent) {
        FUZZ_CHECK(protocol.window_size()->rows == window_sent->rows);
        FUZZ_CHECK(protocol.window_size()->columns == window_sent->columns);
      }
    }
  }

  FUZZ_CHECK(data_received.size() <= sent.size());
  if (const std::optional<doorkit::WindowSize> window = protocol.window_size()) {
    FUZZ_CHECK(window->rows >= 1 && window->rows <= 65535);
    FUZZ_CHECK(window->columns >= 1 && window->columns <= 65535);
  }
  return 0;
}
