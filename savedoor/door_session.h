// What Wrenfield knows about its session once the caller is let in: where
// the board's files are, and who the caller is.
#ifndef SAVEDOOR_DOOR_SESSION_H_
#define SAVEDOOR_DOOR_SESSION_H_

#include "doorcommon/caller.h"
#include "doorcommon/work_directories.h"

namespace savedoor {

struct DoorSession {
  doorcommon::WorkDirectories directories;
  doorcommon::Caller caller;
};

}  // namespace savedoor

#endif  // SAVEDOOR_DOOR_SESSION_H_
