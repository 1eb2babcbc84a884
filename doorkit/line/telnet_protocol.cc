// Telnet option negotiation and the parsing of the client's bytes.
#include "doorkit/line/telnet_protocol.h"

namespace doorkit {
namespace {

using namespace telnet;

std::string Command(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

// The door's own options: it echoes the caller's keys (so the client stops
// echoing locally), needs no go-ahead (so the client sends each key as it is
// typed) and sends 8-bit bytes (the CP437 art).
bool DoorOffers(unsigned char option) { return option == kEcho || option == kSuppressGoAhead || option == kBinary; }

// The client's options the door wants: 8-bit input, and its window size.
bool DoorAsksFor(unsigned char option) { return option == kBinary || option == kWindowSize; }

}  // namespace

std::string TelnetProtocol::Start() {
  std::string offers;
  for (unsigned char option : {kEcho, kSuppressGoAhead, kBinary}) {
    if (us_[option] != OptionState::kNo) continue;  // the client asked first
    us_[option] = OptionState::kWantYes;
    offers += Command(kWill, option);
  }
  for (unsigned char option : {kBinary, kWindowSize}) {
    if (him_[option] != OptionState::kNo) continue;
    him_[option] = OptionState::kWantYes;
    offers += Command(kDo, option);
  }
  return offers;
}

void TelnetProtocol::Negotiate(unsigned char verb, unsigned char option, std::string& replies) {
  const bool about_us = verb == kDo || verb == kDont;
  const bool turn_on = verb == kWill || verb == kDo;
  OptionState& state = about_us ? us_[option] : him_[option];
  switch (state) {
    case OptionState::kNo:
      if (!turn_on) return;  // already off: nothing to answer
      if (about_us ? DoorOffers(option) : DoorAsksFor(option)) {
        state = OptionState::kYes;
        replies += Command(about_us ? kWill : kDo, option);
        return;
      }
      // Refused once; a client that asks again is not answered again.
      if (bool& refused = about_us ? refused_us_[option] : refused_him_[option]; !refused) {
        refused = true;
        replies += Command(about_us ? kWont : kDont, option);
      }
      return;
    case OptionState::kYes:
      if (turn_on) return;  // already on: answering would start a loop
      // The client turns it off; the protocol obliges the door to agree.
      state = OptionState::kNo;
      replies += Command(about_us ? kWont : kDont, option);
      return;
    case OptionState::kWantYes:
      // The answer to the door's own offer or ask.
      state = turn_on ? OptionState::kYes : OptionState::kNo;
      return;
  }
}

void TelnetProtocol::EndSubnegotiation() {
  const std::string& sb = subnegotiation_;
  if (sb.size() == 5 && static_cast<unsigned char>(sb[0]) == kWindowSize) {
    const auto at = [&sb](size_t i) { return static_cast<int>(static_cast<unsigned char>(sb[i])); };
    const int columns = at(1) * 256 + at(2);
    const int rows = at(3) * 256 + at(4);
    if (columns > 0 && rows > 0) window_size_ = WindowSize{rows, columns};
  }
  subnegotiation_.clear();
  subnegotiation_seen_ = 0;
}

void TelnetProtocol::Receive(std::string_view bytes, std::string& data, std::string& replies) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (parse_ == Parse::kSubnegotiation || parse_ == Parse::kSubnegotiationCommand) {
      if (++subnegotiation_seen_ > kMaxSubnegotiationBytes) {
        // Never ended: given up, and this byte is the caller's again.
        subnegotiation_.clear();
        subnegotiation_seen_ = 0;
        parse_ = Parse::kData;
      }
    }
    switch (parse_) {
      case Parse::kData:
        if (byte == kIac) {
          parse_ = Parse::kCommand;
        } else {
          data += c;
        }
        break;
      case Parse::kCommand:
        if (byte == kIac) {
          data += c;  // an escaped 0xFF is data
          parse_ = Parse::kData;
        } else if (byte >= kWill) {
          verb_ = byte;
          parse_ = Parse::kOption;
        } else if (byte == kSb) {
          subnegotiation_.clear();
          subnegotiation_seen_ = 0;
          parse_ = Parse::kSubnegotiation;
        } else {
          parse_ = Parse::kData;  // NOP, GA, AYT, ...: nothing the door acts on
        }
        break;
      case Parse::kOption:
        Negotiate(verb_, byte, replies);
        parse_ = Parse::kData;
        break;
      case Parse::kSubnegotiation:
        if (byte == kIac) {
          parse_ = Parse::kSubnegotiationCommand;
        } else {
          subnegotiation_ += c;
        }
        break;
      case Parse::kSubnegotiationCommand:
        if (byte == kSe) {
          EndSubnegotiation();
          parse_ = Parse::kData;
        } else if (byte == kIac) {
          subnegotiation_ += c;
          parse_ = Parse::kSubnegotiation;
        } else {
          // A command inside a subnegotiation ends it unfinished; the
          // command is taken as one.
          subnegotiation_.clear();
          subnegotiation_seen_ = 0;
          if (byte >= kWill) {
            verb_ = byte;
            parse_ = Parse::kOption;
          } else {
            parse_ = byte == kSb ? Parse::kSubnegotiation : Parse::kData;
          }
        }
        break;
    }
  }
}

std::string TelnetProtocol::Escape(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size() + 8);
  for (char c : bytes) {
    escaped += c;
    if (static_cast<unsigned char>(c) == kIac) escaped += c;
  }
  return escaped;
}

}  // namespace doorkit
