// A node whose files are crossed: the caller in the drop file is not the
// one DOORS.TMP names. A board of this system writes both for every door
// run, so there a difference means THISNODE= or DOORFILE= is another
// node's, and the door shows and changes the wrong caller's record. Boards
// that write no DOORS.TMP (ENiGMA, Synchronet, WWIV) leave the one made at
// set-up, which never matches; there a difference means nothing. The two
// are told apart by DOORS.TMP's age: written with the drop file, within a
// minute of it, the board wrote both.
#ifndef DOORCOMMON_CROSSED_NODES_H_
#define DOORCOMMON_CROSSED_NODES_H_

#include <cstdint>
#include <optional>
#include <string>

#include "doorcommon/caller.h"
#include "doorcommon/door_identity.h"
#include "doorcommon/work_directories.h"

namespace doorcommon {

// How far apart, in seconds, the board writes the drop file and DOORS.TMP
// for one door run at most.
inline constexpr int64_t kWrittenTogetherSeconds = 60;

struct DropFileCaller {
  std::string path;   // the drop file
  std::string name;   // the caller it names
  std::string alias;  // and the alias, where it has one
  int64_t modified = 0;
};

// The note for the error file, when the drop file's caller (by name or
// alias, in any case) is not the user DOORS.TMP names and DOORS.TMP was
// written within kWrittenTogetherSeconds of the drop file; nullopt
// otherwise.
std::optional<std::string> CrossedNodeNote(const DropFileCaller& drop, const std::string& doors_tmp_path,
                                           int64_t doors_tmp_modified, const Caller& caller);

// Looks at the session's drop file and the node's DOORS.TMP and, when they
// disagree as above, appends the note to the door's error file. The door
// goes on with the caller DOORS.TMP names, as it always has.
void NoteIfNodeFilesCrossed(const DoorIdentity& door, const WorkDirectories& directories, const Caller& caller);

}  // namespace doorcommon

#endif  // DOORCOMMON_CROSSED_NODES_H_
