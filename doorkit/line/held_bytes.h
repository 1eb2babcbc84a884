// The converted bytes a wrapper of the caller's line (telnet, UTF-8) has
// taken from the kit but the line below has not taken yet. The line may
// take only part of a write; the rest waits here until the session's wait
// finds room, and nothing more is taken meanwhile, so what is held never
// grows past one conversion of one WriteSome and the replies beside it.
#ifndef DOORKIT_LINE_HELD_BYTES_H_
#define DOORKIT_LINE_HELD_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "doorkit/channel.h"

namespace doorkit {

// The most held once a wrapper's own bytes (telnet's answers to the
// caller's negotiation) are added while the line takes nothing; answers
// beyond it are dropped, so a caller who negotiates without reading cannot
// fill the memory.
inline constexpr size_t kHeldAnswersLimit = 65536;

class HeldBytes {
 public:
  // Moves what is held on to `line`; false when the line is gone.
  bool Flush(Channel& line);

  // WriteSome of a wrapper: when nothing is held any more, takes all of
  // `original` as `converted` (its converted form), handing the line what
  // it takes and keeping the rest. Returns the count of `original` taken
  // (all of it or nothing), or -1 when the line is gone.
  int64_t Pass(Channel& line, std::string_view original, std::string_view converted);

  // The wrapper's own bytes (answers), behind what is held; dropped when
  // kHeldAnswersLimit is reached. false when the line is gone.
  bool PassOwn(Channel& line, std::string_view bytes);

  size_t size() const { return bytes_.size(); }
  // What is held, no longer held (for a Write that hands it over whole).
  std::string TakeAll() { return std::exchange(bytes_, {}); }

 private:
  std::string bytes_;
};

}  // namespace doorkit

#endif  // DOORKIT_LINE_HELD_BYTES_H_
