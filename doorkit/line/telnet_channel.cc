// Telnet on the caller's socket.
#include "doorkit/line/telnet_channel.h"

namespace doorkit {

bool TelnetChannel::Start() {
  if (started_) return true;
  // Set before the hand-over so the offers are made only once; what the socket doesn't take of
  // them waits in held_.
  started_ = true;
  return held_.PassOwn(*socket_, protocol_.Start());
}

ReadStatus TelnetChannel::Read(std::string& out, int64_t timeout_ms) {
  if (!Start()) return ReadStatus::kClosed;
  std::string raw;
  const ReadStatus status = socket_->Read(raw, timeout_ms);
  if (status != ReadStatus::kData) return status;
  std::string replies;
  protocol_.Receive(raw, out, replies);
  if (!input_seen_) {
    input_seen_ = true;
    // Looks at raw, since Receive has already taken the commands out of the data in `out`.
    if (note_ && raw.find(static_cast<char>(telnet::kIac)) == std::string::npos) {
      note_("TELNET=YES, but the first input on the caller's socket was keys (\"" + QuotedBytes(raw, 16) +
            "\") with no telnet reply to the door's offers: the socket carries plain bytes (the board does telnet "
            "itself). Set TELNET=NO.");
    }
  }
  // Answers queue behind held output, so they can't land in the middle of an escaped piece.
  if (!replies.empty() && !held_.PassOwn(*socket_, replies)) return ReadStatus::kClosed;
  return ReadStatus::kData;
}

int64_t TelnetChannel::WriteSome(std::string_view bytes) {
  if (!Start()) return -1;
  if (bytes.find(static_cast<char>(telnet::kIac)) == std::string_view::npos) return held_.Pass(*socket_, bytes, bytes);
  // Pass counts in unescaped bytes: a single 0xFF goes out as two bytes but is reported as 1
  // taken.
  return held_.Pass(*socket_, bytes, TelnetProtocol::Escape(bytes));
}

bool TelnetChannel::Write(std::string_view bytes) {
  if (!Start()) return false;
  // What is held goes first, through the socket's own Write.
  return socket_->Write(held_.TakeAll() + TelnetProtocol::Escape(bytes));
}

}  // namespace doorkit
