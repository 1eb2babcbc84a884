// Opening the caller's user record for a change, and writing it.
#include "savedoor/callers_record.h"

#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/board_data_hooks.h"
#include "savedoor/wrenfield.h"

namespace savedoor {

void OpenCallersRecordForChange(const DoorSession& session) {
  boarddata::WorkDir = session.directories.main_node;
  doorcommon::RequireCallerStillOnFile(kWrenfield, session.caller.user_record);
  boarddata::UsersOpenRead(session.caller.user_record);
}

void WriteCallersRecord(const DoorSession& session) { doorcommon::WriteCallersRecord(kWrenfield, session.caller); }

}  // namespace savedoor
