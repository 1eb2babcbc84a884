// Making a door's table of exit codes from the facts of the kit and the door.
#include "doorcommon/door_exit_codes.h"

#include <map>

#include "base/exit_codes.h"
#include "doorcommon/work_directories.h"
#include "doorkit/kit_errors.h"

namespace doorcommon {
namespace {

// The door's own normal end, and the run-time error both doors share.
constexpr std::string_view kNormalEnd = "normal end";
constexpr std::string_view kRunTimeError =
    "a board data file or an exclusion list could not be opened, read or written";

}  // namespace

std::string CheckMeaning(const InstallCheck& check) {
  switch (check.kind) {
    case CheckKind::kFileExists: return std::string(check.subject) + " missing";
    case CheckKind::kMainNodeUsable: return std::string(kMainNodeKey) + " invalid";
    case CheckKind::kThisNodeUsable: return std::string(kThisNodeKey) + " invalid";
  }
  return "";
}

std::vector<ExitCodeRow> DoorExitCodes(const DoorIdentity& door) {
  std::map<int, std::vector<ExitCodeMeaning>> by_code;
  auto add = [&](int code, std::string_view text, bool from_kit) {
    by_code[code].push_back({std::string(text), from_kit});
  };

  add(0, kNormalEnd, false);
  if (!door.other_quiet_ends.empty()) add(0, door.other_quiet_ends, false);
  for (const DoorError& error : door.other_errors) {
    if (error.ends_with_zero) add(0, error.meaning, false);
  }
  add(0, doorkit::kKitQuietEndMeaning, true);

  // The kit gave out its numbers first; a door's meaning of the same number
  // comes after the kit's.
  for (const doorkit::KitErrorMeaning& kit : doorkit::kKitErrorMeanings) {
    add(doorkit::ExitCodeOf(kit.error), kit.meaning, true);
  }
  for (const InstallCheck& check : door.checks) add(check.number, CheckMeaning(check), false);
  for (const DoorError& error : door.other_errors) {
    if (!error.ends_with_zero) add(error.number, error.meaning, false);
  }
  add(base::kRunTimeErrorExitCode, kRunTimeError, false);
  add(doorkit::kForcedEndExitBase, doorkit::kForcedEndMeaning, true);

  std::vector<ExitCodeRow> rows;
  for (auto& [code, meanings] : by_code) {
    const std::string label =
        code == doorkit::kForcedEndExitBase ? std::to_string(code) + " + n" : std::to_string(code);
    rows.push_back({code, label, std::move(meanings)});
  }
  return rows;
}

}  // namespace doorcommon
