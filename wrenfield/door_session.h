// What Wrenfield knows about its session once the caller is let in: where
// the board's files are, and who the caller is.
#ifndef WRENFIELD_DOOR_SESSION_H_
#define WRENFIELD_DOOR_SESSION_H_

#include "doorcommon/caller.h"
#include "doorcommon/work_directories.h"

namespace wrenfield {

struct DoorSession {
  doorcommon::WorkDirectories directories;
  doorcommon::Caller caller;
};

}  // namespace wrenfield

#endif  // WRENFIELD_DOOR_SESSION_H_
