// Wrenmarsh from start-up to its end.
#include "applydoor/wrenmarsh.h"

#include "boarddata/doors_tmp.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/common_exit.h"
#include "doorcommon/exclusion_lists.h"
#include "doorcommon/install_checks.h"
#include "doorcommon/startup.h"
#include "doorcommon/work_directories.h"

namespace applydoor {
namespace {

using doorcommon::CheckKind;

// In the order they run; the first failure ends the door with its number.
constexpr doorcommon::InstallCheck kChecks[] = {
    {3, CheckKind::kMainNodeUsable, "", "Error 3 - variable 'MAINNODE' invalid in configuration file. "},
    {4, CheckKind::kThisNodeUsable, "", "Error 4 - variable 'THISNODE' invalid in configuration file. "},
    {5, CheckKind::kFileExists, "exclude.sec", "Error 5 - file 'EXCLUDE.SEC' missing. "},
    {6, CheckKind::kFileExists, "exclude.usr", "Error 6 - file 'EXCLUDE.USR' missing. "},
};

// A hand-off record whose caller is not in USERS.DAT would have another
// user's (or no user's) saved pair applied to this session.
constexpr doorcommon::DoorError kCallerErrors[] = {doorcommon::kCallerNotOnFile};

}  // namespace

const doorcommon::DoorIdentity kWrenmarsh = {"Wrenmarsh", "wrnms.hlp", "wrnms.err", kChecks, kCallerErrors};

int16_t UsableOrFirst(const doorcommon::AreaFiles& files, const doorcommon::Caller& caller, int16_t saved) {
  const doorcommon::AreaDefinition definition = doorcommon::ReadAreaDefinition(files, saved);
  bool refused = !doorcommon::LevelAllows(caller.security_level, definition);
  if (definition.is_private == 1 && doorcommon::ReadAccess(files, caller.user_record, saved) == 0) refused = true;
  return refused ? 1 : saved;
}

void RunWrenmarsh(const std::string& command_tail) {
  doorcommon::StartDoor(kWrenmarsh, command_tail);
  const doorcommon::WorkDirectories directories = doorcommon::ReadWorkDirectories();
  if (int failed = doorcommon::FirstFailedCheck(kChecks, directories)) {
    doorcommon::CommonExit(kWrenmarsh, failed);
  }

  const doorcommon::Caller caller = doorcommon::IdentifyCaller(directories);
  // Without DOORS.TMP there is no session to apply the pair to, and the
  // file is never made.
  if (!caller.handoff_found) doorcommon::CommonExit(kWrenmarsh, 0);
  if (!caller.user_on_file) doorcommon::CommonExit(kWrenmarsh, doorcommon::kCallerNotOnFile.number);

  const doorcommon::NameList excluded_names = doorcommon::LoadNameList("exclude.usr");
  const doorcommon::LevelList excluded_levels = doorcommon::LoadLevelList("exclude.sec");
  if (doorcommon::FindExclusion(caller, excluded_names, excluded_levels) != doorcommon::Exclusion::kNone) {
    doorcommon::CommonExit(kWrenmarsh, 0);
  }

  boarddata::WorkDir = directories.main_node;
  boarddata::UsersOpenRead(caller.user_record);
  const int16_t saved_conference = boarddata::UsersGetSavedConference();
  const int16_t saved_file_area = boarddata::UsersGetSavedFileArea();
  boarddata::UsersClose();
  const int16_t file_area = UsableOrFirst(doorcommon::kFileAreaFiles, caller, saved_file_area);
  const int16_t conference = UsableOrFirst(doorcommon::kConferenceFiles, caller, saved_conference);

  boarddata::WorkDir = directories.this_node;
  if (boarddata::DoorsTmpOpenRead() == 1) {
    boarddata::DoorsTmpSetConference(conference);
    boarddata::DoorsTmpSetFileArea(file_area);
    boarddata::DoorsTmpWriteClose();
  }
  doorcommon::CommonExit(kWrenmarsh, 0);
}

}  // namespace applydoor
