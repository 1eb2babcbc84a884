// Where the session's keys come from: the caller's channel, and the local
// keyboard when it is apart from it, each with its own decoder. The
// platform's poller waits on them at once, for the real program and the
// fakes alike, and the ready ones are read without waiting.
#include "doorkit/session/session.h"

namespace doorkit {

bool Session::ReadKeys(int64_t timeout_ms, std::string_view part) {
  // The caller's line and (when apart from it and still open) the sysop's
  // keyboard, in one wait.
  KeySource* polled[2];
  InputPoller::Watch watches[2];
  int count = 0;
  for (KeySource& source : sources_) {
    if (!source.open || count == 2) continue;
    polled[count] = &source;
    watches[count] = {source.channel->PollFd(), true};
    ++count;
  }
  std::string bytes;
  if (count == 1 && watches[0].fd < 0) {
    // A channel with nothing to poll waits in its own read.
    const ReadStatus status = polled[0]->channel->Read(bytes, timeout_ms);
    Take(*polled[0], status, bytes, part);
    return status == ReadStatus::kData;
  }
  // Bytes the caller's line holds (telnet's answers) move on when it has
  // room, in the same wait.
  Channel* caller = Caller();
  const bool holds = caller->HeldOutput() > 0 && caller->OutputFd() >= 0;
  InputPoller::Watch all[3] = {watches[0], watches[1]};
  all[count] = {caller->OutputFd(), false, true};
  const int room_bit = holds ? 1 << count : 0;
  const int ready = platform_.poller->Wait(all, holds ? count + 1 : count, timeout_ms);
  if (ready <= 0) return false;  // out of time, or a signal the next check sees
  bool read = false;
  if ((ready & room_bit) != 0) {
    const int64_t taken = caller->WriteSome({});
    if (taken < 0) {
      if (in_end_hook_) {
        output_lost_ = true;
        return false;
      }
      CarrierLost(part, "      * Carrier lost: the screen output failed.");
    }
    read = true;  // something happened: sleep on rather than give up
  }
  // The keyboard first: the sysop's F8 goes before whatever the caller sent.
  for (int i = count - 1; i >= 0; --i) {
    if ((ready & (1 << i)) == 0) continue;
    bytes.clear();
    const ReadStatus status = polled[i]->channel->Read(bytes, 0);
    Take(*polled[i], status, bytes, part);
    read = read || status == ReadStatus::kData;
  }
  return read;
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
      if (in_end_hook_) {
        output_lost_ = true;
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
  if (source.local_keyboard && key == kF8 && !in_end_hook_) Exit(0, EndReason::kSysopExit);
  return key;
}

}  // namespace doorkit
