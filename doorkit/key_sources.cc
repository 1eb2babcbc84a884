// Where the session's keys come from: the caller's channel, and the local
// keyboard when it is apart from it, each with its own decoder. With two
// sources the platform's poller waits on both at once, for the real
// program and the fakes alike.
#include "doorkit/door_kit.h"
#include "doorkit/session.h"

namespace doorkit {

void Session::ReadKeys(int64_t timeout_ms, std::string_view part) {
  KeySource* caller = &sources_[0];
  KeySource* keyboard = sources_.size() > 1 && sources_[1].open ? &sources_[1] : nullptr;
  std::string bytes;
  if (!keyboard) {
    const ReadStatus status = caller->channel->Read(bytes, timeout_ms);
    Take(*caller, status, bytes, part);
    return;
  }
  const int ready = platform_.poller->WaitForEither(caller->channel->PollFd(), keyboard->channel->PollFd(), timeout_ms);
  if (ready <= 0) return;  // out of time, or a signal the next check sees
  if (ready & 2) {
    const ReadStatus status = keyboard->channel->Read(bytes, 0);
    Take(*keyboard, status, bytes, part);
    bytes.clear();
  }
  if (ready & 1) {
    const ReadStatus status = caller->channel->Read(bytes, 0);
    Take(*caller, status, bytes, part);
  }
}

void Session::Take(KeySource& source, ReadStatus status, const std::string& bytes, std::string_view part) {
  switch (status) {
    case ReadStatus::kData: source.decoder.Feed(bytes); return;
    case ReadStatus::kClosed:
      // The local keyboard going away leaves the caller on their line.
      if (source.local_keyboard && line_) {
        source.open = false;
        return;
      }
      CarrierLost(part, "      * Carrier lost: the input has closed.");
    case ReadStatus::kTimeout:
    case ReadStatus::kInterrupted: return;
  }
}

std::string Session::TakeKey(KeySource& source, std::string key) {
  last_key_ms_ = clock().NowMs();
  source.partial_since_ms = -1;
  if (source.local_keyboard && key == kF8) ExitDoor(0);
  return key;
}

}  // namespace doorkit
