// The exclusion lists: any text reads into its fixed slots as DOS lines,
// every level is the numeric reading of its slot's text (or none when that
// does not fit 16 bits), and every level and non-empty name read is on its
// list.
#include <string>

#include "doorcommon/exclusion_lists.h"
#include "doorcommon/numeric_reading.h"
#include "fuzz/fuzz_check.h"

namespace {

// A line of DOS text ends at CR; a lone LF stays inside it, but not at its ends.
void CheckLine(const std::string& line) {
  FUZZ_CHECK(line.find('\r') == std::string::npos);
  FUZZ_CHECK(!line.starts_with('\n') && !line.ends_with('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);

  const doorcommon::LevelList levels = doorcommon::LevelListFromText(text);
  for (const doorcommon::LevelSlot& slot : levels.slots) {
    CheckLine(slot.text);
    FUZZ_CHECK(slot.level == doorcommon::AsInt16(doorcommon::NumericReading(slot.text)));
    if (slot.level) FUZZ_CHECK(levels.Contains(*slot.level));
  }

  const doorcommon::NameList names = doorcommon::NameListFromText(text);
  for (const std::string& name : names.slots) {
    CheckLine(name);
    if (!name.empty()) FUZZ_CHECK(names.Contains(name));
  }
  return 0;
}
