// The configuration file: any bytes parse, every stored line holds an "=",
// no value holds a line end, a looked-up variable is the tail of a stored
// line, and a minutes value is never negative.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "doorkit/door_config.h"
#include "fuzz/fuzz_check.h"

namespace {

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

void CheckSetting(const std::optional<std::string>& value) {
  if (!value) return;
  FUZZ_CHECK(!HoldsLineEnd(*value));
  FUZZ_CHECK(value->find('\x1a') == std::string::npos);
  const std::optional<long> minutes = doorkit::MinutesOf(value);
  if (minutes) FUZZ_CHECK(*minutes >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(16);
  const std::string file = input.ConsumeRemainingBytesAsString();

  const doorkit::DoorConfig config = doorkit::ParseDoorConfig(file);
  const doorkit::KitSettings& kit = config.kit;
  for (const auto* value : {&kit.bbs_name, &kit.sysop_first, &kit.sysop_last, &kit.door_file, &kit.max_time,
                            &kit.kb_time, &kit.fossil, &kit.comport, &kit.comport_h, &kit.irq, &kit.extra}) {
    CheckSetting(*value);
  }
  for (const std::string& line : config.stored_lines) {
    FUZZ_CHECK(line.find('=') != std::string::npos);
    FUZZ_CHECK(!HoldsLineEnd(line));
  }
  FUZZ_CHECK(!HoldsLineEnd(doorkit::SysopName(kit)));

  const std::string value = doorkit::LookUpConfigVar(config.stored_lines, name);
  if (!value.empty()) {
    bool is_a_tail = false;
    for (const std::string& line : config.stored_lines) {
      if (line.ends_with(value)) is_a_tail = true;
    }
    FUZZ_CHECK(is_a_tail);
  }
  // Parsing is a function of the bytes alone.
  FUZZ_CHECK(doorkit::ParseDoorConfig(file).stored_lines == config.stored_lines);
  return 0;
}
