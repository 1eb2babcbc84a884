// The telnet input: the data that comes out is never longer than what came
// in and does not depend on how the socket cut it, bytes without an IAC pass
// unchanged, every answer is a refusal (IAC DONT or IAC WONT and an option)
// to an offer or request that came in, and output doubles every 0xFF.
#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>
#include <vector>

#include "doorkit/telnet_channel.h"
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
  if (bytes.find('\xff') == std::string::npos) {
    FUZZ_CHECK(whole == bytes);
    FUZZ_CHECK(answers.empty());
  }
  FUZZ_CHECK(answers.size() % 3 == 0);
  for (size_t at = 0; at < answers.size(); at += 3) {
    FUZZ_CHECK(answers[at] == '\xff');
    FUZZ_CHECK(answers[at + 1] == '\xfe' || answers[at + 1] == '\xfc');
    // The offer (WILL) or request (DO) it answers came in.
    const char asked = answers[at + 1] == '\xfe' ? '\xfb' : '\xfd';
    FUZZ_CHECK(bytes.find(std::string{'\xff', asked, answers[at + 2]}) != std::string::npos);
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
