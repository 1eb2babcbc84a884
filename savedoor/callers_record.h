// The caller's own user record, opened for a change. Every change Wrenfield
// makes to it starts here: the record must still lie wholly inside
// USERS.DAT (the file may have been cut short or removed since the caller
// was identified), and still when the change is written, else the door ends
// with error 15 and never lengthens the file.
#ifndef SAVEDOOR_CALLERS_RECORD_H_
#define SAVEDOOR_CALLERS_RECORD_H_

#include "savedoor/door_session.h"

namespace savedoor {

// Checks the record and opens it with its lock held (UsersOpenRead); the
// change ends with WriteCallersRecord.
void OpenCallersRecordForChange(const DoorSession& session);

// Writes the change and lets the record go (UsersWriteClose). A record that
// is no longer wholly inside USERS.DAT at the moment of the write ends the
// door with error 15, and USERS.DAT is not lengthened for it.
void WriteCallersRecord(const DoorSession& session);

}  // namespace savedoor

#endif  // SAVEDOOR_CALLERS_RECORD_H_
