// The caller's line when it is a telnet connection handed over by the board:
// the bytes on the socket are telnet, not the caller's keys and screen. On
// input every command is taken out and every option the other side offers
// or asks for is refused, so the door never enters a mode it would have to
// honour; on output every 0xFF (a CP437 glyph in art) is doubled so it is
// not read as a command. CR NUL and CR LF pass through unchanged: the key
// decoder reads either as one Enter.
#ifndef DOORKIT_TELNET_CHANNEL_H_
#define DOORKIT_TELNET_CHANNEL_H_

#include <memory>
#include <string>

#include "doorkit/channel.h"

namespace doorkit {

class TelnetChannel final : public Channel {
 public:
  explicit TelnetChannel(std::unique_ptr<Channel> socket) : socket_(std::move(socket)) {}

  // A read that brought only telnet commands reports kData with nothing
  // appended; the caller waits again.
  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override;
  bool HungUp() override { return socket_->HungUp(); }
  int PollFd() const override { return socket_->PollFd(); }

 private:
  // Takes the commands out of `raw`, appending the data to `out` and the
  // refusals to `replies`. A command cut between two reads is finished with
  // the next.
  void Filter(const std::string& raw, std::string& out, std::string& replies);

  enum class State { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationCommand };
  std::unique_ptr<Channel> socket_;
  State state_ = State::kData;
  unsigned char verb_ = 0;  // WILL, WONT, DO or DONT awaiting its option
};

}  // namespace doorkit

#endif  // DOORKIT_TELNET_CHANNEL_H_
