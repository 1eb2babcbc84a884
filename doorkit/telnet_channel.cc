// Telnet on the caller's socket.
#include "doorkit/telnet_channel.h"

namespace doorkit {
namespace {

// These are unsigned because plain char may be signed: a 0xFF byte held in one could compare as -1
// and never equal 255.
constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

std::string Command(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace

// Runs one byte at a time through state_, which outlives the call along with verb_, so a sequence
// may break off at any byte. For example, 255 253 1 (DO, option 1) adds nothing to out and puts
// 255 252 1 (WONT) in replies.
void TelnetChannel::Filter(const std::string& raw, std::string& out, std::string& replies) {
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
        } else {
          out += c;
        }
        break;
      case State::kCommand:
        if (byte == kIac) {
          out += c;  // an escaped 0xFF is data
          // The four option verbs are consecutive, 251 to 254, so one range test catches them;
          // each is followed by an option byte, which must not leak into the data.
          state_ = State::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else if (byte == kSb) {
          state_ = State::kSubnegotiation;
        } else {
          state_ = State::kData;  // NOP, GA, AYT, ...: nothing the door acts on
        }
        break;
      case State::kOption:
        // Only offers and requests are answered; WONT and DONT need no
        // answer, and answering them could start an endless exchange.
        if (verb_ == kWill) replies += Command(kDont, byte);
        if (verb_ == kDo) replies += Command(kWont, byte);
        state_ = State::kData;
        break;
      case State::kSubnegotiation:
        if (byte == kIac) state_ = State::kSubnegotiationCommand;
        break;
      case State::kSubnegotiationCommand:
        // Only IAC SE ends the block. A doubled 255 inside it returns to skipping, so a 240 that
        // follows as payload is not taken for the end.
        state_ = byte == kSe ? State::kData : State::kSubnegotiation;
        break;
    }
  }
}

ReadStatus TelnetChannel::Read(std::string& out, int64_t timeout_ms) {
  std::string raw;
  const ReadStatus status = socket_->Read(raw, timeout_ms);
  if (status != ReadStatus::kData) return status;
  std::string replies;
  Filter(raw, out, replies);
  // All refusals from one read go out in a single write, and a failed write is reported as a
  // closed line.
  if (!replies.empty() && !socket_->Write(replies)) return ReadStatus::kClosed;
  return ReadStatus::kData;
}

bool TelnetChannel::Write(std::string_view bytes) {
  // Output without a 0xFF, the usual case for plain text, is passed on without a copy.
  if (bytes.find(static_cast<char>(kIac)) == std::string_view::npos) return socket_->Write(bytes);
  std::string escaped;
  escaped.reserve(bytes.size() + 8);
  for (char c : bytes) {
    escaped += c;
    if (static_cast<unsigned char>(c) == kIac) escaped += c;
  }
  return socket_->Write(escaped);
}

}  // namespace doorkit
