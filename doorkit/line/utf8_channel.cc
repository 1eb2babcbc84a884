// The UTF-8 caller's line.
#include "doorkit/line/utf8_channel.h"

namespace doorkit {

ReadStatus Utf8Channel::Read(std::string& out, int64_t timeout_ms) {
  std::string raw;
  const ReadStatus status = line_.Read(raw, timeout_ms);
  if (status == ReadStatus::kData) keys_.Feed(raw, out);
  return status;
}

}  // namespace doorkit
