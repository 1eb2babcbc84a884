// The caller of this session: their record number from the node's hand-off
// file, and their name and security level from the board's user file; and
// whether one of the door's exclusion lists turns them away.
#ifndef DOORCOMMON_CALLER_H_
#define DOORCOMMON_CALLER_H_

#include <cstdint>
#include <string>

#include "doorcommon/door_identity.h"
#include "doorcommon/exclusion_lists.h"
#include "doorcommon/work_directories.h"

namespace doorcommon {

struct Caller {
  bool handoff_found = false;  // DOORS.TMP was there to read
  int32_t stored_record = 0;   // the record number as DOORS.TMP holds it
  int32_t handoff_bytes = 0;   // of DOORS.TMP's 42-byte record, how many the file held
  // The record number as a user record number. A stored number outside
  // 1 to 65535 gives 0 rather than being cut to 16 bits, which would name
  // another user.
  uint16_t user_record = 0;
  bool user_on_file = false;  // record user_record lies inside USERS.DAT
  int64_t users_length = 0;   // USERS.DAT's length as the record was read
  std::string name;
  int16_t security_level = 0;
  // The pair saved in the user record, read with the name and level.
  int16_t saved_file_area = 0;
  int16_t saved_conference = 0;
};

// What becomes of DOORS.TMP once the caller's record number is read from it.
enum class HandOff {
  kLookUp,  // a look-up under a shared lock; the file is closed again
  // Read under an exclusive lock and left open with the lock held, for the
  // door to write (DoorsTmpWriteClose) or let go (DoorsTmpClose): a door that
  // changes the hand-off at once opens it only once.
  kHoldForWrite,
};

// Reads DOORS.TMP below THISNODE, then the user record below MAINNODE
// (opened and locked once, for every field the doors take from it).
Caller IdentifyCaller(const WorkDirectories& directories, HandOff handoff = HandOff::kLookUp);

// Both doors refuse a caller whose record number names no user: their
// changes would land in no user's record, in another user's (65537 cut to
// 16 bits is user 1), or in a new record past the end of USERS.DAT.
inline constexpr DoorError kCallerNotOnFile = {15, "Error 15 - caller's record in 'DOORS.TMP' is not in 'USERS.DAT'. ",
                                               "the caller's record number in DOORS.TMP is not in USERS.DAT"};

enum class Exclusion { kNone, kName, kLevel };

// The name list is looked at first, so a caller on both gets kName.
Exclusion FindExclusion(const Caller& caller, const NameList& names, const LevelList& levels);

}  // namespace doorcommon

#endif  // DOORCOMMON_CALLER_H_
