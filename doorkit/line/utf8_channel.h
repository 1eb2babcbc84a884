// A caller's line that speaks UTF-8 (CHARSET=UTF-8): wraps the line the kit
// opened, so the door above it still sends and reads CP437. Every byte the
// kit sends goes through it, the screens, the texts and the kit's own lines
// alike; the sysop's local view is fed before it, in CP437. Input that is
// no UTF-8 (a terminal that sends CP437, a board that converts to CP437
// first) is still taken as CP437 bytes, and said once through the channel's
// LineNote.
#ifndef DOORKIT_UTF8_CHANNEL_H_
#define DOORKIT_UTF8_CHANNEL_H_

#include "doorkit/channel.h"
#include "doorkit/line/held_bytes.h"
#include "doorkit/line/line_note.h"
#include "doorkit/text/utf8_cp437.h"

namespace doorkit {

class Utf8Channel final : public Channel {
 public:
  // `line` must outlive this channel.
  explicit Utf8Channel(Channel& line, LineNote note = {}) : line_(line), note_(std::move(note)) {}

  // A read that brought only the start of a character reports kData with
  // nothing appended; the caller waits again.
  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override { return line_.Write(held_.TakeAll() + Cp437ToUtf8(bytes)); }
  // Takes all of `bytes` or nothing (while bytes taken before are still
  // held): the UTF-8 the line does not take at once is held.
  int64_t WriteSome(std::string_view bytes) override { return held_.Pass(line_, bytes, Cp437ToUtf8(bytes)); }
  size_t HeldOutput() const override { return held_.size() + line_.HeldOutput(); }
  // Everything the line tells the kit's wait passes on as it is: a serial
  // port's carrier is still asked for each second.
  bool HungUp() override { return line_.HungUp(); }
  bool HangUpMustBeAsked() const override { return line_.HangUpMustBeAsked(); }
  int PollFd() const override { return line_.PollFd(); }
  int OutputFd() const override { return line_.OutputFd(); }
  std::optional<WindowSize> CallerWindow() override { return line_.CallerWindow(); }

 private:
  Channel& line_;
  Utf8ToCp437 keys_;
  HeldBytes held_;  // UTF-8 the line has not taken yet
  LineNote note_;
  bool noted_ = false;
};

}  // namespace doorkit

#endif  // DOORKIT_UTF8_CHANNEL_H_
