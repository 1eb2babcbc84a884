// What a wrapper of the caller's line holds until the line takes it.
#include "doorkit/line/held_bytes.h"

namespace doorkit {

bool HeldBytes::Flush(Channel& line) {
  while (!bytes_.empty()) {
    const int64_t taken = line.WriteSome(bytes_);
    if (taken < 0) return false;
    if (taken == 0) return true;
    bytes_.erase(0, static_cast<size_t>(taken));
  }
  // A wrapper below may hold bytes of its own.
  return line.HeldOutput() == 0 || line.WriteSome({}) >= 0;
}

int64_t HeldBytes::Pass(Channel& line, std::string_view original, std::string_view converted) {
  if (!Flush(line)) return -1;
  if (!bytes_.empty() || line.HeldOutput() > 0) return 0;
  const int64_t taken = converted.empty() ? 0 : line.WriteSome(converted);
  if (taken < 0) return -1;
  bytes_.assign(converted.substr(static_cast<size_t>(taken)));
  return static_cast<int64_t>(original.size());
}

bool HeldBytes::PassOwn(Channel& line, std::string_view bytes) {
  if (!Flush(line)) return false;
  if (bytes_.empty() && line.HeldOutput() == 0) {
    const int64_t taken = line.WriteSome(bytes);
    if (taken < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(taken));
  }
  if (bytes_.size() + bytes.size() <= kHeldAnswersLimit) bytes_.append(bytes);
  return true;
}

}  // namespace doorkit
