// Telnet on the caller's socket.
#include "doorkit/line/telnet_channel.h"

namespace doorkit {

bool TelnetChannel::Start() {
  if (started_) return true;
  started_ = true;
  return socket_->Write(protocol_.Start());
}

ReadStatus TelnetChannel::Read(std::string& out, int64_t timeout_ms) {
  if (!Start()) return ReadStatus::kClosed;
  std::string raw;
  const ReadStatus status = socket_->Read(raw, timeout_ms);
  if (status != ReadStatus::kData) return status;
  std::string replies;
  protocol_.Receive(raw, out, replies);
  if (!replies.empty() && !socket_->Write(replies)) return ReadStatus::kClosed;
  return ReadStatus::kData;
}

bool TelnetChannel::Write(std::string_view bytes) {
  if (!Start()) return false;
  if (bytes.find(static_cast<char>(telnet::kIac)) == std::string_view::npos) return socket_->Write(bytes);
  return socket_->Write(TelnetProtocol::Escape(bytes));
}

}  // namespace doorkit
