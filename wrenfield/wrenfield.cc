// Wrenfield from start-up to its end.
#include "wrenfield/wrenfield.h"

#include "doorcommon/caller.h"
#include "doorcommon/common_exit.h"
#include "doorcommon/crossed_nodes.h"
#include "doorcommon/door_files.h"
#include "doorcommon/error_detail.h"
#include "doorcommon/exclusion_lists.h"
#include "doorcommon/install_checks.h"
#include "doorcommon/startup.h"
#include "doorcommon/work_directories.h"
#include "doorkit/door_kit.h"
#include "wrenfield/main_menu.h"

namespace wrenfield {
namespace {

using doorcommon::CheckKind;

// In the order they run; the first failure ends the door with its number.
constexpr doorcommon::InstallCheck kChecks[] = {
    {3, CheckKind::kFileExists, doorcommon::kMainScreen.ansi, "Error 3 - file 'MAIN.ANS' is missing. "},
    {4, CheckKind::kFileExists, doorcommon::kMainScreen.plain, "Error 4 - file 'MAIN.ASC' is missing. "},
    {6, CheckKind::kMainNodeUsable, "", "Error 6 - variable 'MAINNODE' in configuration file is invalid. "},
    {7, CheckKind::kThisNodeUsable, "", "Error 7 - variable 'THISNODE' in configuration file is invalid. "},
    {8, CheckKind::kFileExists, doorcommon::kExcludedLevelsFile, "Error 8 - file 'EXCLUDE.SEC' is missing. "},
    {9, CheckKind::kFileExists, doorcommon::kExcludedNamesFile, "Error 9 - file 'EXCLUDE.USR' is missing. "},
    {10, CheckKind::kFileExists, doorcommon::kBadUserScreen.ansi, "Error 10 - file 'BADUSER.ANS' is missing. "},
    {11, CheckKind::kFileExists, doorcommon::kBadUserScreen.plain, "Error 11 - file 'BADUSER.ASC' is missing. "},
    {12, CheckKind::kFileExists, doorcommon::kBadLevelScreen.ansi, "Error 12 - file 'BADSEC.ANS' is missing. "},
    {13, CheckKind::kFileExists, doorcommon::kBadLevelScreen.plain, "Error 13 - file 'BADSEC.ASC' is missing. "},
};

// A session whose caller cannot be told is refused before the menu: its
// changes would land in no user's record, or in a record past the end of
// USERS.DAT.
constexpr int kHandoffMissing = 14;
constexpr doorcommon::DoorError kCallerErrors[] = {
    {kHandoffMissing, "Error 14 - file 'DOORS.TMP' is missing. ", "the node's DOORS.TMP is missing"},
    doorcommon::kCallerNotOnFile,
};

constexpr int kExclusionPauseSeconds = 15;

[[noreturn]] void TurnAway(const doorcommon::ScreenFiles& screen) {
  doorkit::ClearScreen();
  doorkit::PrintFile(-2, std::string(screen.For(doorkit::Ansi())));
  doorkit::PauseSeconds(kExclusionPauseSeconds);
  doorcommon::CommonExit(kWrenfield, 0);
}

}  // namespace

const doorcommon::DoorIdentity kWrenfield = {
    .command = "wrnfd",
    .program_name = "Wrenfield",
    .help_file = "wrnfd.hlp",
    .error_file = "wrnfd.err",
    .checks = kChecks,
    .other_errors = kCallerErrors,
    .other_quiet_ends = "a caller turned away by an exclusion list",
};

void RunWrenfield(const std::string& command_tail) {
  doorcommon::StartDoor(kWrenfield, command_tail);

  // Reading the two values has no effect of its own, so they are read once
  // here for the directory checks that follow the screen checks.
  DoorSession session;
  session.directories = doorcommon::ReadWorkDirectories();
  if (const doorcommon::InstallCheck* failed = doorcommon::FirstFailingCheck(kChecks, session.directories)) {
    doorcommon::CommonExit(kWrenfield, failed->number, doorcommon::CheckFailureDetail(*failed, session.directories));
  }
  const doorcommon::NameList excluded_names = doorcommon::LoadNameList(doorcommon::kExcludedNamesFile);
  const doorcommon::LevelList excluded_levels = doorcommon::LoadLevelList(doorcommon::kExcludedLevelsFile);

  session.caller = doorcommon::IdentifyCaller(session.directories);
  if (!session.caller.handoff_found) {
    doorcommon::CommonExit(kWrenfield, kHandoffMissing, doorcommon::HandoffMissingDetail(session.directories));
  }
  if (!session.caller.user_on_file) {
    doorcommon::CommonExit(kWrenfield, doorcommon::kCallerNotOnFile.number,
                           doorcommon::CallerNotOnFileDetail(session.caller, session.directories));
  }
  doorcommon::NoteIfNodeFilesCrossed(kWrenfield, session.directories, session.caller);
  doorkit::SetCallerSecurityLevel(session.caller.security_level);  // for the sysop's status line

  switch (doorcommon::FindExclusion(session.caller, excluded_names, excluded_levels)) {
    case doorcommon::Exclusion::kName: TurnAway(doorcommon::kBadUserScreen);
    case doorcommon::Exclusion::kLevel: TurnAway(doorcommon::kBadLevelScreen);
    case doorcommon::Exclusion::kNone: break;
  }
  RunMainMenu(session);
}

}  // namespace wrenfield
