// The telnet protocol on a caller's socket, as a BBS's telnet server speaks
// it, kept in one object that is driven byte by byte so that every board's
// way of handing over a connection can be tested as a table.
//
// At start the door offers to echo, to suppress go-ahead and to send binary,
// and asks the client to send binary and to tell its window size. Options
// are negotiated by the rules of RFC 1143 (the "Q method"). What the client
// sends is answered in three cases: a request to turn on an option that is
// off is accepted (WILL or DO) for the door's own three options and the
// client's BINARY and NAWS; for any other option it is refused (WONT or
// DONT) the first time, and a repeat of it is not answered; a request to
// turn off an option that is on is agreed to (WONT or DONT), as the
// protocol requires. Nothing else is answered: not a request for the state
// an option already has (so an offer the board already made and the client
// already accepted is never answered again), nor the client's reply to the
// door's own offers and asks, so no exchange can loop. The door never turns
// off an option by itself. IAC IAC is a data byte 0xFF both ways. A
// subnegotiation longer than kMaxSubnegotiationBytes is given up, and the
// bytes after it are the caller's keys again, so a client that never ends
// one cannot swallow them.
#ifndef DOORKIT_TELNET_PROTOCOL_H_
#define DOORKIT_TELNET_PROTOCOL_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/channel.h"

namespace doorkit {

namespace telnet {
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSb = 250;
inline constexpr unsigned char kSe = 240;

inline constexpr unsigned char kBinary = 0;
inline constexpr unsigned char kEcho = 1;
inline constexpr unsigned char kSuppressGoAhead = 3;
inline constexpr unsigned char kTerminalType = 24;
inline constexpr unsigned char kWindowSize = 31;  // NAWS
}  // namespace telnet

inline constexpr size_t kMaxSubnegotiationBytes = 1024;

class TelnetProtocol {
 public:
  // One side of one option (RFC 1143): off, on, or asked for and not yet
  // answered. The door only ever asks to turn an option on, so the RFC's
  // WANTNO state and its queue bit are never needed.
  enum class OptionState { kNo, kYes, kWantYes };

  // What to send when the line is first used: the door's offers and asks.
  std::string Start();

  // Takes the commands out of `bytes` from the client: the caller's data is
  // appended to `data`, the answers for the client to `replies`. A command
  // or subnegotiation cut between two calls is finished with the next.
  void Receive(std::string_view bytes, std::string& data, std::string& replies);

  // `bytes` as telnet data: every 0xFF doubled.
  static std::string Escape(std::string_view bytes);

  // The client's window size, once NAWS has told it (a zero dimension means
  // the client does not know it, and is not taken).
  std::optional<WindowSize> window_size() const { return window_size_; }

  // The state of an option on the door's side ("us": WILL / WONT) and on
  // the client's ("him": DO / DONT).
  OptionState us(unsigned char option) const { return us_[option]; }
  OptionState him(unsigned char option) const { return him_[option]; }

 private:
  enum class Parse { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationCommand };

  void Negotiate(unsigned char verb, unsigned char option, std::string& replies);
  void EndSubnegotiation();

  std::array<OptionState, 256> us_{};
  std::array<OptionState, 256> him_{};
  std::array<bool, 256> refused_us_{};   // a DO already answered WONT
  std::array<bool, 256> refused_him_{};  // a WILL already answered DONT
  Parse parse_ = Parse::kData;
  unsigned char verb_ = 0;
  std::string subnegotiation_;  // the option byte, then its data
  size_t subnegotiation_seen_ = 0;
  std::optional<WindowSize> window_size_;
};

}  // namespace doorkit

#endif  // DOORKIT_TELNET_PROTOCOL_H_
