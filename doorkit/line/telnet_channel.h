// The caller's line when it is a telnet connection handed over by the board:
// the bytes on the socket are telnet, not the caller's keys and screen. The
// protocol itself (negotiation, commands, subnegotiations, the window size)
// is TelnetProtocol; this channel puts it between the socket and the door.
// The door's offers go out before its first byte of output or its first
// read, whichever comes first. CR NUL and CR LF pass through unchanged: the
// key decoder reads either as one Enter.
//
// A client that speaks telnet answers those offers, so the first input
// after them holds telnet commands. First input of keys alone, with no
// command at all, is the sign of a socket of plain bytes (a board that does
// telnet toward the caller itself and relays the keys): the channel says so
// once through its LineNote and goes on speaking telnet as it was set to.
#ifndef DOORKIT_TELNET_CHANNEL_H_
#define DOORKIT_TELNET_CHANNEL_H_

#include <memory>
#include <string>

#include "doorkit/channel.h"
#include "doorkit/line/held_bytes.h"
#include "doorkit/line/line_note.h"
#include "doorkit/line/telnet_protocol.h"

namespace doorkit {

class TelnetChannel final : public Channel {
 public:
  explicit TelnetChannel(std::unique_ptr<Channel> socket, LineNote note = {})
      : socket_(std::move(socket)), note_(std::move(note)) {}

  // A read that brought only telnet commands reports kData with nothing
  // appended; the caller waits again.
  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  // Writes all of `bytes`, 0xFF doubled, as the socket's Write does.
  bool Write(std::string_view bytes) override;
  // Takes all of `bytes` or nothing (while bytes taken before are still
  // held): the escaped form the socket does not take at once is held.
  int64_t WriteSome(std::string_view bytes) override;
  size_t HeldOutput() const override { return held_.size() + socket_->HeldOutput(); }
  // Everything the socket tells the kit's wait passes on as it is.
  bool HungUp() override { return socket_->HungUp(); }
  bool HangUpMustBeAsked() const override { return socket_->HangUpMustBeAsked(); }
  int PollFd() const override { return socket_->PollFd(); }
  int OutputFd() const override { return socket_->OutputFd(); }
  std::optional<WindowSize> CallerWindow() override { return protocol_.window_size(); }

 private:
  // Hands the door's offers over once; false when the socket is gone.
  bool Start();

  std::unique_ptr<Channel> socket_;
  TelnetProtocol protocol_;
  HeldBytes held_;  // the offers, answers and escaped output not yet taken
  bool started_ = false;
  LineNote note_;
  bool input_seen_ = false;  // the first input after the offers has been looked at
};

}  // namespace doorkit

#endif  // DOORKIT_TELNET_CHANNEL_H_
