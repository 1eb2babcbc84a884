// Board-data records read from damaged, truncated and oversized files: any
// file content and length reads; a record read and written back unchanged
// leaves every byte of the file as it was (a record past the end only adds
// the zeros it read as); a field set from its own text reads back that text
// or its front.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "boarddata/board_files.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/inspect.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"

namespace {

using boarddata::BoardFileId;

struct Unit {
  BoardFileId id;
  const char* path;  // below the board directory
  int32_t record_length;
  int32_t last_record;  // 0: the file is one record
  void (*read_once)(int32_t n);
  void (*write_once)(int32_t n);
};

const Unit kUnits[] = {
    {BoardFileId::kFArea, "MWORK/FAREA.DAT", boarddata::kFAreaRecordLength, INT16_MAX,
     [](int32_t n) { boarddata::FAreaReadOnce(static_cast<int16_t>(n)); },
     [](int32_t n) { boarddata::FAreaWriteOnce(static_cast<int16_t>(n)); }},
    {BoardFileId::kMConf, "MWORK/MCONF.DAT", boarddata::kMConfRecordLength, INT16_MAX,
     [](int32_t n) { boarddata::MConfReadOnce(static_cast<int16_t>(n)); },
     [](int32_t n) { boarddata::MConfWriteOnce(static_cast<int16_t>(n)); }},
    {BoardFileId::kNetwork, "MWORK/NETWORK.DAT", boarddata::kNetworkRecordLength, 16,
     [](int32_t n) { boarddata::NetworkReadOnce(static_cast<int16_t>(n)); },
     [](int32_t n) { boarddata::NetworkWriteOnce(static_cast<int16_t>(n)); }},
    {BoardFileId::kUsers, "MWORK/USERS.DAT", boarddata::kUsersRecordLength, UINT16_MAX,
     [](int32_t n) { boarddata::UsersReadOnce(static_cast<uint16_t>(n)); },
     [](int32_t n) { boarddata::UsersWriteOnce(static_cast<uint16_t>(n)); }},
    {BoardFileId::kDoorsTmp, "NWORK/DOORS.TMP", boarddata::kDoorsTmpRecordLength, 0,
     [](int32_t) { boarddata::DoorsTmpReadOnce(); }, [](int32_t) { boarddata::DoorsTmpWriteOnce(); }},
};

const std::string& BoardDirectory() { return fuzz::ScratchDirectory("board-records-fuzz", {"MWORK", "NWORK"}); }

// The whole file in one read: with its sparse zeros it runs to a few
// hundred KB, too long to take a byte at a time.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(in.gcount() == static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const Unit& unit = kUnits[input.ConsumeIntegralInRange<size_t>(0, std::size(kUnits) - 1)];
  const int32_t record = input.ConsumeIntegralInRange<int32_t>(0, 40);  // 0 is out of range
  // Oversized files: sparse zeros beyond the fuzzed bytes, up to a few
  // hundred records.
  const int64_t extra = input.ConsumeBool() ? input.ConsumeIntegralInRange<int64_t>(0, 300 * 1024) : 0;
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const std::string path = BoardDirectory() + "/" + unit.path;
  const int64_t length = static_cast<int64_t>(bytes.size()) + extra;
  fuzz::LayDown(path, bytes, length);
  boarddata::WorkDir = BoardDirectory();

  unit.read_once(record);
  const std::vector<boarddata::FieldText> fields = boarddata::FieldTexts(unit.id);
  unit.write_once(record);

  // What the file must hold now: its bytes as they were, and, when the record
  // reached past the end, the zeros it was read as.
  std::string before(bytes);
  before.resize(static_cast<size_t>(length), '\0');
  const bool in_range = unit.last_record == 0 || (record >= 1 && record <= unit.last_record);
  if (in_range) {
    const int64_t end = unit.last_record == 0 ? unit.record_length : int64_t{record} * unit.record_length;
    if (end > length) before.resize(static_cast<size_t>(end), '\0');
  }
  FUZZ_CHECK(ReadFile(path) == before);

  // A field set from the text it shows shows that text again, or its front
  // when a damaged record held a text too long for its field (the setter
  // keeps room for the closing NUL).
  for (const boarddata::FieldText& field : fields) {
    if (boarddata::SetFieldFromText(unit.id, field.name, field.value) != boarddata::SetResult::kSet) continue;
    for (const boarddata::FieldText& again : boarddata::FieldTexts(unit.id)) {
      if (again.name != field.name) continue;
      FUZZ_CHECK(field.value.starts_with(again.value));
    }
  }
  return 0;
}
