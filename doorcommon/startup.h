// The start of both doors: the command tail as the kit wants it, the door's
// names handed to the kit, DoorInit and the cleared screen.
#ifndef DOORCOMMON_STARTUP_H_
#define DOORCOMMON_STARTUP_H_

#include <string>

#include "doorcommon/door_identity.h"

namespace doorcommon {

// The program's arguments joined by blanks, as a DOS command tail, with
// leading blanks removed and upper-cased (a-z and the accented pairs of
// code page 437).
std::string CommandTail(int argc, const char* const* argv);

// Gives the kit the door's names, calls DoorInit with the command tail,
// connects the board data library to the door (ConnectBoardData) and clears
// the screen. `door` must outlive the program's run.
void StartDoor(const DoorIdentity& door, const std::string& command_tail);

}  // namespace doorcommon

#endif  // DOORCOMMON_STARTUP_H_
