// The UTF-8 caller's line.
#include "doorkit/line/utf8_channel.h"

namespace doorkit {

// Reads into a local string, so on any status but kData nothing is added to `out`.
ReadStatus Utf8Channel::Read(std::string& out, int64_t timeout_ms) {
  std::string raw;
  const ReadStatus status = line_.Read(raw, timeout_ms);
  if (status != ReadStatus::kData) return status;
  keys_.Feed(raw, out);
  // Without a note function noted_ stays false; with one, it is set before the call, so later
  // invalid bytes stay silent.
  if (!noted_ && keys_.invalid_bytes() > 0 && note_) {
    noted_ = true;
    note_("CHARSET=UTF-8, but the caller's input held bytes that are no UTF-8 (\"" +
          QuotedBytes(keys_.first_invalid(), 8) +
          "\"): the caller's terminal sends CP437, or the board converts before the door. Remove CHARSET= "
          "(CP437).");
  }
  return status;
}

}  // namespace doorkit
