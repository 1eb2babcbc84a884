// The caller's own user record, opened for a change. Every change Wrenfield
// makes to it starts here: the record must still lie wholly inside
// USERS.DAT (the file may have been cut short or removed since the caller
// was identified), else the door ends with error 15 and writes nothing.
#ifndef SAVEDOOR_CALLERS_RECORD_H_
#define SAVEDOOR_CALLERS_RECORD_H_

#include "savedoor/door_session.h"

namespace savedoor {

// Checks the record and opens it with its lock held (UsersOpenRead); the
// change ends with UsersWriteClose(session.caller.user_record).
void OpenCallersRecordForChange(const DoorSession& session);

}  // namespace savedoor

#endif  // SAVEDOOR_CALLERS_RECORD_H_
