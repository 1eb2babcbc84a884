// How a door takes part in the board data library's work. The library cannot
// know the door's error file or its caller's line, so the door hands it
//   - a notice sink: what the library notes (a lock wait that ran out, a file
//     system that cannot lock) becomes a dated line in the door's error file,
//     so a sysop can find the stuck process or the share without locks;
//   - a lock-wait hook: while another process holds a record, the door waits
//     through the kit, so a caller who hangs up ends the door within a second
//     (kit error 7, its report naming the file and record waited for) and
//     nothing is written for them;
// and keeps USERS.DAT as it found it: a door never creates the user file and
// never extends it, so no user record is ever made up; a write that finds
// its caller's record gone ends the door as error 15.
#ifndef DOORCOMMON_BOARD_DATA_HOOKS_H_
#define DOORCOMMON_BOARD_DATA_HOOKS_H_

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "boarddata/board_file_error.h"
#include "doorcommon/caller.h"
#include "doorcommon/door_identity.h"

namespace doorcommon {

// Installs the sink and the hook for `door` and keeps USERS.DAT as found.
// Called once the kit is started, before the first board file is opened.
void ConnectBoardData(const DoorIdentity& door);

// `check` runs once, right before the run's first wait for a lock another
// process holds (nullptr: nothing). A door that lets the opens of its run
// stand for its installation checks asks them there, so an installation
// that fails ends with its check's line alone and at once, never after
// waiting out another node's lock on a file it should not touch. It may end
// the program; nothing has been written then.
void CheckBeforeWaitingForALock(void (*check)());

// What a lock wait waits for, as the kit's report of a caller who hangs up
// during it names it: "the lock of USERS.DAT record 2
// (/bbs/main/MWORK/USERS.DAT)".
std::string LockWaitedFor(std::string_view path, std::string_view record);

// The error-file line for a library notice: "Note - ", the notice, one blank,
// the date and time, CR LF.
std::string NoticeLine(std::string_view notice, const std::tm& when);

// Ends the door with error 15, logged, unless the caller's record `user` lies
// wholly inside USERS.DAT below the current work directory now. A door asks
// it before each write of its caller's record: the file may have been cut
// short or removed since the caller was identified.
void RequireCallerStillOnFile(const DoorIdentity& door, uint16_t user);

// Opens the caller's record for a change, with its lock held (UsersOpenRead),
// in USERS.DAT below `main_node`'s work directory, once
// RequireCallerStillOnFile has found it there. Every change a door makes to
// its caller's record starts here and ends with WriteCallersRecord.
void OpenCallersRecordForChange(const DoorIdentity& door, const std::string& main_node, const Caller& caller);

// Writes the caller's record (UsersWriteClose). The library takes the
// length of USERS.DAT right before and right after each transfer; a record
// found no longer wholly inside it (cut short by another process between
// the check above and the write, or during the write) ends the door with
// error 15, logged with a detail line (CutShortDetail), and the file is
// never lengthened to hold the record again. A close that fails after the
// write is the run-time error it was, with a detail line saying that the
// change to the caller's record may not have been stored
// (UnstoredChangeDetail).
void WriteCallersRecord(const DoorIdentity& door, const Caller& caller);

// Writes DOORS.TMP, held open since the caller was identified
// (DoorsTmpWriteClose); a close that fails after the write says, as above,
// that the caller's current file area and conference may not have been
// stored.
void WriteHandOff(const Caller& caller);

// The detail line of that error 15: the file, the record, its bytes, the
// lengths found and the full path, e.g.
//   "      * USERS.DAT record 2 (bytes 1024 to 2047) lies outside the file,
//   1024 bytes long (/bbs/main/MWORK/USERS.DAT)."
std::string CutShortDetail(const boarddata::RecordOutsideFile& outside, uint16_t user);

}  // namespace doorcommon

#endif  // DOORCOMMON_BOARD_DATA_HOOKS_H_
