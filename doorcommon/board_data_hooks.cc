// The door's side of the board data library's notices and lock waits.
#include "doorcommon/board_data_hooks.h"

#include <utility>

#include "boarddata/doors_tmp.h"
#include "boarddata/lock_wait.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/caller.h"
#include "doorcommon/common_exit.h"
#include "doorcommon/error_detail.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/program.h"
#include "doorkit/visible_text.h"

namespace doorcommon {
namespace {

// The sink and the hook are plain functions; they reach the door through this.
const DoorIdentity* g_door = nullptr;
// Holds the check only until the first lock wait uses it up; null means that nothing is pending.
void (*g_before_first_wait)() = nullptr;

void AppendNotice(std::string_view notice) {
  // Without a connected door there is no error file to name, so the notice is dropped.
  if (g_door == nullptr) return;
  doorkit::AppendToErrorFile(std::string(g_door->error_file),
                             NoticeLine(doorkit::QuotedText(notice), doorkit::LocalTimeNow()));
}

boarddata::LockWaitAnswer WaitWatchingTheCaller(const boarddata::LockWaitStep& step) {
  // The exchange clears the pointer before the call, so the check cannot run a second time, even
  // if it meets a lock itself and comes back through this hook.
  if (void (*check)() = std::exchange(g_before_first_wait, nullptr)) check();
  doorkit::PauseMilliseconds(step.step_milliseconds, LockWaitedFor(step.path, step.record));
  // The hook never asks the library to give up. A caller who hangs up ends the door inside the
  // pause above; otherwise the wait lasts until the lock is free or the library's own limit runs
  // out.
  return boarddata::LockWaitAnswer::kWaitOn;
}

}  // namespace

std::string LockWaitedFor(std::string_view path, std::string_view record) {
  // With no slash in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole path serves
  // as the name.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  return "the lock of " + std::string(name) + " " + std::string(record) + " (" + std::string(path) + ")";
}

std::string NoticeLine(std::string_view notice, const std::tm& when) {
  return "Note - " + std::string(notice) + " " + doorkit::ErrorFileStamp(when) + "\r\n";
}

void CheckBeforeWaitingForALock(void (*check)()) { g_before_first_wait = check; }

// Clears a pending check, so CheckBeforeWaitingForALock has to be called after this. Only the
// address of `door` is kept: the object must outlive every library call that may send a notice.
void ConnectBoardData(const DoorIdentity& door) {
  g_before_first_wait = nullptr;
  g_door = &door;
  boarddata::SetNoticeSink(AppendNotice);
  boarddata::SetLockWaitHook(WaitWatchingTheCaller);
  boarddata::UsersKeepFileAsFound(true);
}

void RequireCallerStillOnFile(const DoorIdentity& door, uint16_t user) {
  if (!boarddata::UsersRecordInFile(user)) CommonExit(door, kCallerNotOnFile.number);
}

std::string CutShortDetail(const boarddata::RecordOutsideFile& outside, uint16_t user) {
  const std::string& path = outside.path();
  // Both ends are inclusive, hence the minus one: offset 1024 and length 1024 give "bytes 1024 to
  // 2047".
  const std::string bytes = "bytes " + std::to_string(outside.record_offset()) + " to " +
                            std::to_string(outside.record_offset() + outside.record_length() - 1);
  std::string detail =
      "      * " + path.substr(path.rfind('/') + 1) + " record " + std::to_string(user) + " (" + bytes + ") ";
  // The first case that holds picks the wording. The last one gives a single length, as no change
  // of length during the write is being reported.
  if (outside.cut_back()) {
    detail += "was cut short below the bytes being written: the file was " + std::to_string(outside.length_before()) +
              " bytes, and the door cut it back to " + std::to_string(outside.length()) + ", the record's start";
  } else if (outside.length_written_to() >= 0) {
    detail += "was cut short below the bytes being written: the file was " + std::to_string(outside.length_before()) +
              " bytes, and is left at " + std::to_string(outside.length()) + " (cutting it back failed)";
  } else if (outside.cut_during_write()) {
    detail += "was cut short while it was written: the file went from " + std::to_string(outside.length_before()) +
              " to " + std::to_string(outside.length()) + " bytes";
  } else {
    detail += "lies outside the file, " + std::to_string(outside.length()) + " bytes long";
  }
  return detail + " (" + path + ").";
}

namespace {

// Called while `failure` is being handled: a failed close after a write
// becomes the same failure with the detail line of what may have been lost;
// any other failure is thrown on as it came.
[[noreturn]] void ReportUnstoredChange(const boarddata::BoardFileError& failure, const std::string& what_changed) {
  // The bare throw passes on the exception being handled with its own type. Outside a catch block
  // it would terminate the program.
  if (failure.action() != "close") throw;
  throw doorkit::RunTimeError(failure.what(), {UnstoredChangeDetail(what_changed, failure)});
}

// "JO CALLER", or "the caller" before the name is known.
std::string CallerNamed(const Caller& caller) { return caller.name.empty() ? "the caller" : caller.name; }

}  // namespace

void OpenCallersRecordForChange(const DoorIdentity& door, const std::string& main_node, const Caller& caller) {
  // Set first because the check and the open both look for USERS.DAT below WorkDir. It stays at
  // the main node afterwards.
  boarddata::WorkDir = main_node;
  RequireCallerStillOnFile(door, caller.user_record);
  boarddata::UsersOpenRead(caller.user_record);
}

void WriteCallersRecord(const DoorIdentity& door, const Caller& caller) {
  try {
    boarddata::UsersWriteClose(caller.user_record);
  } catch (const boarddata::RecordOutsideFile& outside) {
    // Caught ahead of the general failure, so a record that has left the file ends as error 15
    // with its lengths.
    CommonExit(door, kCallerNotOnFile.number, CutShortDetail(outside, caller.user_record));
  } catch (const boarddata::BoardFileError& failure) {
    ReportUnstoredChange(failure,
                         "USERS.DAT record " + std::to_string(caller.user_record) + " (" + CallerNamed(caller) + ")");
  }
}

void WriteHandOff(const Caller& caller) {
  try {
    // Needs IdentifyCaller to have run with HandOff::kHoldForWrite, since its other mode closes
    // DOORS.TMP right after reading it.
    boarddata::DoorsTmpWriteClose();
  } catch (const boarddata::BoardFileError& failure) {
    ReportUnstoredChange(failure, "DOORS.TMP (the current file area and conference of " + CallerNamed(caller) +
                                      ", USERS.DAT record " + std::to_string(caller.user_record) + ")");
  }
}

}  // namespace doorcommon
