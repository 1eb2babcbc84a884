// Identifying the caller.
#include "doorcommon/caller.h"

#include "boarddata/board_file_error.h"
#include "boarddata/doors_tmp.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/error_detail.h"
#include "doorkit/program.h"

namespace doorcommon {
namespace {

// The caller's record is the first board file read below MAINNODE, and the
// installation check asks only that MAINNODE exists. A directory that is
// there but holds no MWORK (a node's directory, MWORK itself, or a file)
// fails here; the sysop is told so in plain words, the library's call and
// path in the detail line. Any other failure is thrown on as it came.
void OpenUsersBelowMainNode(const WorkDirectories& directories, uint16_t user_record) {
  try {
    boarddata::UsersOpenReadShared(user_record);
  } catch (const boarddata::BoardFileError& failure) {
    if (failure.action() != "open" || (failure.error() != ENOENT && failure.error() != ENOTDIR)) throw;
    throw doorkit::RunTimeError("USERS.DAT not found below MAINNODE " + directories.main_node +
                                    ": MAINNODE must be the directory that holds MWORK",
                                {ErrorDetail(failure.what())});
  }
}

}  // namespace

Caller IdentifyCaller(const WorkDirectories& directories, HandOff handoff) {
  Caller caller;
  boarddata::WorkDir = directories.this_node;
  if (handoff == HandOff::kHoldForWrite) {
    caller.handoff_found = boarddata::DoorsTmpOpenRead() == 1;
    caller.stored_record = boarddata::DoorsTmpGetUserRecord();
    caller.handoff_bytes = boarddata::DoorsTmpBytesRead();
  } else {
    caller.handoff_found = boarddata::DoorsTmpOpenReadShared() == 1;
    caller.stored_record = boarddata::DoorsTmpGetUserRecord();
    caller.handoff_bytes = boarddata::DoorsTmpBytesRead();
    boarddata::DoorsTmpClose();
  }
  if (caller.stored_record >= 1 && caller.stored_record <= UINT16_MAX) {
    caller.user_record = static_cast<uint16_t>(caller.stored_record);
  }

  boarddata::WorkDir = directories.main_node;
  OpenUsersBelowMainNode(directories, caller.user_record);
  if (caller.user_record != 0) {
    caller.users_length = boarddata::UsersLength();
    caller.user_on_file = boarddata::UsersCountOf(caller.users_length) >= caller.user_record;
  }
  caller.name = boarddata::UsersGetName();
  caller.security_level = boarddata::UsersGetSecurityLevel();
  caller.saved_file_area = boarddata::UsersGetSavedFileArea();
  caller.saved_conference = boarddata::UsersGetSavedConference();
  boarddata::UsersClose();
  return caller;
}

// Expects a Caller whose name and level are already filled in.
Exclusion FindExclusion(const Caller& caller, const NameList& names, const LevelList& levels) {
  if (names.Contains(caller.name)) return Exclusion::kName;
  if (levels.Contains(caller.security_level)) return Exclusion::kLevel;
  return Exclusion::kNone;
}

}  // namespace doorcommon
