// Wrenmarsh from start-up to its end.
#include "wrenmarsh/wrenmarsh.h"

#include "boarddata/doors_tmp.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/board_data_hooks.h"
#include "doorcommon/common_exit.h"
#include "doorcommon/door_files.h"
#include "doorcommon/error_detail.h"
#include "doorcommon/exclusion_lists.h"
#include "doorcommon/install_checks.h"
#include "doorcommon/startup.h"
#include "doorcommon/work_directories.h"
#include "doorkit/door_kit.h"
#include "doorkit/program_exit.h"

namespace wrenmarsh {
namespace {

using doorcommon::CheckKind;

// In the order they run; the first failure ends the door with its number.
constexpr doorcommon::InstallCheck kChecks[] = {
    {3, CheckKind::kMainNodeUsable, "", "Error 3 - variable 'MAINNODE' invalid in configuration file. "},
    {4, CheckKind::kThisNodeUsable, "", "Error 4 - variable 'THISNODE' invalid in configuration file. "},
    {5, CheckKind::kFileExists, doorcommon::kExcludedLevelsFile, "Error 5 - file 'EXCLUDE.SEC' missing. "},
    {6, CheckKind::kFileExists, doorcommon::kExcludedNamesFile, "Error 6 - file 'EXCLUDE.USR' missing. "},
};

// Without DOORS.TMP there is nothing to apply the pair to, and a logon
// goes on as usual; the line tells a sysop whose THISNODE names the wrong
// node why every logon does nothing.
constexpr int kHandoffMissing = 14;
constexpr doorcommon::DoorError kCallerErrors[] = {
    {kHandoffMissing, "Error 14 - file 'DOORS.TMP' missing. ", "the node's DOORS.TMP is missing", true},
    doorcommon::kCallerNotOnFile,
};

}  // namespace

const doorcommon::DoorIdentity kWrenmarsh = {
    .command = "wrnms",
    .program_name = "Wrenmarsh",
    .help_file = "wrnms.hlp",
    .error_file = "wrnms.err",
    .checks = kChecks,
    .other_errors = kCallerErrors,
    .other_quiet_ends = "a caller on an exclusion list, left alone",
};

std::optional<int16_t> NumberToApply(const doorcommon::AreaFiles& files, const doorcommon::Caller& caller,
                                     int16_t saved) {
  if (saved < 1) return std::nullopt;
  const doorcommon::AreaDefinition definition = doorcommon::ReadAreaDefinition(files, saved);
  bool refused = !definition.on_file || !doorcommon::LevelAllows(caller.security_level, definition);
  // The lengths taken with the caller's record and the definition serve
  // the access matrix's shape: a logon looks at neither file again.
  if (definition.is_private == 1 &&
      doorcommon::LookUpAccess(files, caller.user_record, saved, caller.users_length, definition) == 0) {
    refused = true;
  }
  return refused ? 1 : saved;
}

namespace {

// The installation checks asked only once the run has failed: the first
// that fails is the one reported, with its number and line, as though they
// had been asked before the run. DOORS.TMP, when held, is let go unwritten.
void EndOnAFailingCheck(const doorcommon::WorkDirectories& directories) {
  if (const doorcommon::InstallCheck* failed = doorcommon::FirstFailingCheck(kChecks, directories)) {
    boarddata::DoorsTmpClose();
    doorcommon::CommonExit(kWrenmarsh, failed->number, doorcommon::CheckFailureDetail(*failed, directories));
  }
}

// The directories of the run, for the check asked before a lock wait.
const doorcommon::WorkDirectories* g_directories = nullptr;

// Before the run waits for a lock another process holds (DOORS.TMP held by
// the board or another node, a USERS.DAT record being written), the checks
// are asked: a failing installation ends at once with its line alone,
// without waiting or a lock-wait note. DOORS.TMP is not let go from here,
// inside the library's wait; the end of the program closes it unwritten.
void CheckBeforeTheWait() {
  if (g_directories == nullptr) return;
  if (const doorcommon::InstallCheck* failed = doorcommon::FirstFailingCheck(kChecks, *g_directories)) {
    doorcommon::CommonExit(kWrenmarsh, failed->number, doorcommon::CheckFailureDetail(*failed, *g_directories));
  }
}

void ApplySavedPair(const doorcommon::WorkDirectories& directories) {
  // DOORS.TMP stays open, locked, from the caller's record number to the
  // current pair written into it; the user record is read once, saved pair
  // and all.
  const doorcommon::Caller caller = doorcommon::IdentifyCaller(directories, doorcommon::HandOff::kHoldForWrite);
  // The file is never made; the run still ends with 0, as a logon must go on.
  if (!caller.handoff_found) {
    EndOnAFailingCheck(directories);
    doorcommon::LogError(kWrenmarsh, kHandoffMissing, doorcommon::HandoffMissingDetail(directories));
    doorcommon::CommonExit(kWrenmarsh, 0);
  }
  if (!caller.user_on_file) {
    EndOnAFailingCheck(directories);
    boarddata::DoorsTmpClose();
    doorcommon::CommonExit(kWrenmarsh, doorcommon::kCallerNotOnFile.number,
                           doorcommon::CallerNotOnFileDetail(caller, directories));
  }
  doorkit::SetCallerSecurityLevel(caller.security_level);  // for the sysop's status line

  const doorcommon::NameList excluded_names = doorcommon::LoadNameList(doorcommon::kExcludedNamesFile);
  const doorcommon::LevelList excluded_levels = doorcommon::LoadLevelList(doorcommon::kExcludedLevelsFile);
  if (doorcommon::FindExclusion(caller, excluded_names, excluded_levels) != doorcommon::Exclusion::kNone) {
    boarddata::DoorsTmpClose();
    doorcommon::CommonExit(kWrenmarsh, 0);
  }

  boarddata::WorkDir = directories.main_node;
  const std::optional<int16_t> file_area = NumberToApply(doorcommon::kFileAreaFiles, caller, caller.saved_file_area);
  const std::optional<int16_t> conference =
      NumberToApply(doorcommon::kConferenceFiles, caller, caller.saved_conference);

  if (file_area || conference) {
    if (conference) boarddata::DoorsTmpSetConference(*conference);
    if (file_area) boarddata::DoorsTmpSetFileArea(*file_area);
    doorcommon::WriteHandOff(caller);
  } else {
    boarddata::DoorsTmpClose();
  }
}

}  // namespace

void RunWrenmarsh(const std::string& command_tail) {
  doorcommon::StartDoor(kWrenmarsh, command_tail);
  const doorcommon::WorkDirectories directories = doorcommon::ReadWorkDirectories();
  // The checks that look at the system (MAINNODE's and THISNODE's
  // directories, the two lists) are not asked before the run: the opens
  // of DOORS.TMP, USERS.DAT and the lists below those names are the check,
  // at no cost when all is well. Only when the run fails short of its end
  // (a file missing, a caller not on file, any error) are they asked, and
  // the first that fails ends the door as it would have before the run. A
  // value that fails by its text may name a place that opens, so then the
  // table runs first.
  if (doorcommon::SomeCheckFailsByItsText(kChecks, directories)) EndOnAFailingCheck(directories);
  g_directories = &directories;
  doorcommon::CheckBeforeWaitingForALock(CheckBeforeTheWait);
  try {
    ApplySavedPair(directories);
  } catch (const doorkit::DoorExit&) {
    throw;  // the door's own end (in-process runs end by it), nothing failed
  } catch (...) {
    EndOnAFailingCheck(directories);
    throw;
  }
  doorcommon::CommonExit(kWrenmarsh, 0);
}

}  // namespace wrenmarsh
