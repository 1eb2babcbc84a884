// The telnet input: the data that comes out is never longer than what came
// in and does not depend on how the socket cut it, bytes without an IAC pass
// unchanged, the door's answers start with its own offers and after them are
// option commands, never more than the client's own negotiation commands
// (so no exchange can loop) and each about an option the client named, and
// output doubles every 0xFF.
#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>
#include <vector>

#include "doorkit/line/telnet_channel.h"
#include "doorkit/line/telnet_protocol.h"
#include "fuzz/fuzz_check.h"

namespace {

// The socket: hands out its chunks one per read and keeps what is written.
class ScriptedSocket final : public doorkit::Channel {
 public:
  ScriptedSocket(std::vector<std::string> chunks, std::string& written)
      : chunks_(std::move(chunks)), written_(written) {}
  doorkit::ReadStatus Read(std::string& out, int64_t) override {
    if (next_ == chunks_.size()) return doorkit::ReadStatus::kClosed;
    out += chunks_[next_++];
    return doorkit::ReadStatus::kData;
  }
  bool Write(std::string_view bytes) override {
    written_ += bytes;
    return true;
  }

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  std::string& written_;
};

// All the data the door reads from the chunks, and what it answered.
std::string ReadAll(const std::vector<std::string>& chunks, std::string& answers) {
  doorkit::TelnetChannel telnet(std::make_unique<ScriptedSocket>(chunks, answers));
  std::string data;
  while (telnet.Read(data, 0) == doorkit::ReadStatus::kData) {
  }
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const size_t chunk = input.ConsumeIntegralInRange<size_t>(1, 16);
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  std::string answers;
  const std::string whole = ReadAll({bytes}, answers);
  FUZZ_CHECK(whole.size() <= bytes.size());
  if (bytes.find('\xff') == std::string::npos) FUZZ_CHECK(whole == bytes);

  // WILL ECHO, WILL SGA, WILL BINARY, DO BINARY, DO NAWS, less what the
  // client asked for first; here the door reads nothing before it offers.
  const std::string offers = doorkit::TelnetProtocol().Start();
  FUZZ_CHECK(answers.starts_with(offers));
  const std::string replies = answers.substr(offers.size());
  FUZZ_CHECK(replies.size() % 3 == 0);
  size_t client_commands = 0;
  for (size_t at = 0; at + 2 < bytes.size(); ++at) {
    if (bytes[at] == '\xff' && static_cast<unsigned char>(bytes[at + 1]) >= 0xfb) ++client_commands;
  }
  FUZZ_CHECK(replies.size() / 3 <= client_commands);
  for (size_t at = 0; at < replies.size(); at += 3) {
    FUZZ_CHECK(replies[at] == '\xff');
    FUZZ_CHECK(static_cast<unsigned char>(replies[at + 1]) >= 0xfb);
    // Some negotiation about this option came in.
    bool named = false;
    for (char verb : {'\xfb', '\xfc', '\xfd', '\xfe'}) {
      named = named || bytes.find(std::string{'\xff', verb, replies[at + 2]}) != std::string::npos;
    }
    FUZZ_CHECK(named);
  }

  std::vector<std::string> chunks;
  for (size_t at = 0; at < bytes.size(); at += chunk) chunks.push_back(bytes.substr(at, chunk));
  std::string cut_answers;
  FUZZ_CHECK(ReadAll(chunks, cut_answers) == whole);
  FUZZ_CHECK(cut_answers == answers);

  std::string sent;
  doorkit::TelnetChannel out(std::make_unique<ScriptedSocket>(std::vector<std::string>{}, sent));
  FUZZ_CHECK(out.Write(bytes));
  FUZZ_CHECK(ReadAll({sent}, answers = "") == bytes);  // the far side reads back what was written
  return 0;
}
