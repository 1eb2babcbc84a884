// The caller's line when it is a telnet connection handed over by the board:
// the bytes on the socket are telnet, not the caller's keys and screen. The
// protocol itself (negotiation, commands, subnegotiations, the window size)
// is TelnetProtocol; this channel puts it between the socket and the door.
// The door's offers go out before its first byte of output or its first
// read, whichever comes first. CR NUL and CR LF pass through unchanged: the
// key decoder reads either as one Enter.
#ifndef DOORKIT_TELNET_CHANNEL_H_
#define DOORKIT_TELNET_CHANNEL_H_

#include <memory>
#include <string>

#include "doorkit/channel.h"
#include "doorkit/line/telnet_protocol.h"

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
  std::optional<WindowSize> CallerWindow() override { return protocol_.window_size(); }

 private:
  // Sends the door's offers once; false when the socket is gone.
  bool Start();

  std::unique_ptr<Channel> socket_;
  TelnetProtocol protocol_;
  bool started_ = false;
};

}  // namespace doorkit

#endif  // DOORKIT_TELNET_CHANNEL_H_
