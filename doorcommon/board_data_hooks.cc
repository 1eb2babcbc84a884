// The door's side of the board data library's notices and lock waits.
#include "doorcommon/board_data_hooks.h"

#include "boarddata/lock_wait.h"
#include "boarddata/users.h"
#include "doorcommon/caller.h"
#include "doorcommon/common_exit.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/visible_text.h"

namespace doorcommon {
namespace {

// The sink and the hook are plain functions; they reach the door through this.
const DoorIdentity* g_door = nullptr;

void AppendNotice(std::string_view notice) {
  if (g_door == nullptr) return;
  doorkit::AppendToErrorFile(std::string(g_door->error_file),
                             NoticeLine(doorkit::VisibleText(notice), doorkit::LocalTimeNow()));
}

boarddata::LockWaitAnswer WaitWatchingTheCaller(const boarddata::LockWaitStep& step) {
  doorkit::PauseMilliseconds(step.step_milliseconds);
  return boarddata::LockWaitAnswer::kWaitOn;
}

}  // namespace

std::string NoticeLine(std::string_view notice, const std::tm& when) {
  return "Note - " + std::string(notice) + " " + doorkit::ErrorFileStamp(when) + "\r\n";
}

void ConnectBoardData(const DoorIdentity& door) {
  g_door = &door;
  boarddata::SetNoticeSink(AppendNotice);
  boarddata::SetLockWaitHook(WaitWatchingTheCaller);
  boarddata::UsersKeepFileAsFound(true);
}

void RequireCallerStillOnFile(const DoorIdentity& door, uint16_t user) {
  if (!boarddata::UsersRecordInFile(user)) CommonExit(door, kCallerNotOnFile.number);
}

}  // namespace doorcommon
