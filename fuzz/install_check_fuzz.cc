// `wrnboard check` on a door directory made from the input: in a scratch
// directory, door/ holds a configuration file, exclusion lists, screens and
// help files, and board/main/MWORK and board/node1/NWORK the board files
// (where the sample configuration's MAINNODE and THISNODE point), each file
// there or not, its bytes from the input. Properties: the check ends with
// exit code 0 or 1; its first line says where it checked; every line after
// it is one finding, a problem or a note; the last line says all is well
// exactly when no finding is a problem and the exit code is 0, and otherwise
// counts the problems, and the exit code is 1.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boarddata/board_files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"
#include "tools/install_check.h"

namespace {

namespace fs = std::filesystem;

struct DoorFile {
  const char* path;       // below the scratch directory
  int32_t record_length;  // 0 for text, else the board file's record length
};

const DoorFile kFiles[] = {
    {"door/exclude.usr", 0},
    {"door/exclude.sec", 0},
    {"door/main.ans", 0},
    {"door/main.asc", 0},
    {"door/baduser.ans", 0},
    {"door/baduser.asc", 0},
    {"door/badsec.ans", 0},
    {"door/badsec.asc", 0},
    {"door/wrnfd.hlp", 0},
    {"door/wrnms.hlp", 0},
    {"board/main/MWORK/FAREA.DAT", boarddata::kFAreaRecordLength},
    {"board/main/MWORK/MCONF.DAT", boarddata::kMConfRecordLength},
    {"board/main/MWORK/NETWORK.DAT", boarddata::kNetworkRecordLength},
    {"board/main/MWORK/USERS.DAT", boarddata::kUsersRecordLength},
    {"board/main/MWORK/USERS.SPF", 1},
    {"board/main/MWORK/USERS.SPM", 1},
    {"board/node1/NWORK/DOORS.TMP", boarddata::kDoorsTmpRecordLength},
};

// The scratch directory, made once per run and removed at its end.
const std::string& Scratch() {
  return fuzz::ScratchDirectory("install-check-fuzz", {"door", "board/main/MWORK", "board/node1/NWORK"});
}

void Put(const std::string& path, bool there, const std::string& bytes) {
  if (!there) {
    fs::remove(path);
    return;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string& root = Scratch();
  // The configuration comes first, so that a configuration file as a seed
  // reads as one (the choices below come from the input's end).
  const std::string config = input.ConsumeRandomLengthString(8192);
  const bool config_missing = input.ConsumeBool();
  for (const DoorFile& file : kFiles) {
    const bool missing = input.ConsumeBool();
    std::string bytes = input.ConsumeRandomLengthString(file.record_length > 1 ? 64 : 512);
    if (file.record_length > 1) {
      // Mostly whole records, now and then a few bytes more.
      const size_t records = input.ConsumeIntegralInRange<size_t>(0, 3);
      const size_t length =
          records * static_cast<size_t>(file.record_length) +
          (input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegralInRange<size_t>(1, 3) : 0);
      bytes.resize(length, '\0');
    }
    Put(root + "/" + file.path, !missing, bytes);
  }
  Put(root + "/door/DOOR.CFG", !config_missing, config);

  std::ostringstream out;
  std::ostringstream err;
  const int exit_code = boardtools::RunInstallCheck({"check", root + "/door"}, out, err);
  FUZZ_CHECK(exit_code == boardtools::kCheckPassedExitCode || exit_code == boardtools::kCheckFailedExitCode);
  FUZZ_CHECK(err.str().empty());

  const std::vector<std::string> lines = LinesOf(out.str());
  FUZZ_CHECK(lines.size() >= 2);
  FUZZ_CHECK(lines.front().starts_with("Checking the door installation in "));
  size_t problems = 0;
  for (size_t at = 1; at + 1 < lines.size(); ++at) {
    const bool problem = lines[at].starts_with("problem: ");
    FUZZ_CHECK(problem || lines[at].starts_with("note: "));
    problems += problem ? 1 : 0;
  }
  const std::string& last = lines.back();
  if (problems == 0) {
    FUZZ_CHECK(last == "All is well: nothing here would make a door fail.");
    FUZZ_CHECK(exit_code == boardtools::kCheckPassedExitCode);
  } else {
    FUZZ_CHECK(last == std::to_string(problems) + (problems == 1 ? " problem" : " problems") +
                           ": a door would fail here, or not do what its configuration says; mend the lines above.");
    FUZZ_CHECK(exit_code == boardtools::kCheckFailedExitCode);
  }
  return 0;
}
