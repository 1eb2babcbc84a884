// The library operations of file areas and conferences.
#include "doorcommon/area_files.h"

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"

namespace doorcommon {

// Lets one set of functions handle both file areas and conferences by calling through a table of
// library operations. ReadAreaDefinition copies a record's values out of the library's buffer,
// LevelAllows judges a level against them, and ReadAccess or LookUpAccess fetches the caller's
// private entry.
const AreaFiles kFileAreaFiles = {
    boarddata::FAreaOpenReadShared,
    boarddata::FAreaCount,
    boarddata::FAreaLengthSeen,
    boarddata::FAreaCountOf,
    boarddata::FAreaClose,
    boarddata::FAreaGetSecurityLevel1,
    boarddata::FAreaGetSecurityLevel2,
    boarddata::FAreaGetPrivate,
    boarddata::UsersSpfOpenReadShared,
    boarddata::UsersSpfGetAccess,
    boarddata::UsersSpfClose,
    boarddata::UsersSpfLookUp,
    boarddata::UsersSetSavedFileArea,
    boarddata::UsersGetSavedFileArea,
    boarddata::DoorsTmpSetFileArea,
};

// Entries are matched to the struct by position. Several share a signature, such as the two
// security levels, so a swapped pair would compile without complaint.
const AreaFiles kConferenceFiles = {
    boarddata::MConfOpenReadShared,
    boarddata::MConfCount,
    boarddata::MConfLengthSeen,
    boarddata::MConfCountOf,
    boarddata::MConfClose,
    boarddata::MConfGetSecurityLevel1,
    boarddata::MConfGetSecurityLevel2,
    boarddata::MConfGetPrivate,
    boarddata::UsersSpmOpenReadShared,
    boarddata::UsersSpmGetAccess,
    boarddata::UsersSpmClose,
    boarddata::UsersSpmLookUp,
    boarddata::UsersSetSavedConference,
    boarddata::UsersGetSavedConference,
    boarddata::DoorsTmpSetConference,
};

AreaDefinition ReadAreaDefinition(const AreaFiles& files, int16_t n) {
  files.open_read(n);
  AreaDefinition definition;
  // The read itself tells whether record n is on file, and is as good as
  // the length for a later look-up's shape (which asks only whether n is
  // within the count): no look at the file's length.
  definition.file_length = files.length_seen();
  // With 5 whole records on file, n = 5 passes while 0 and 6 do not. The fields below are copied
  // either way, so test on_file before relying on them.
  definition.on_file = n >= 1 && n <= files.count_of(definition.file_length);
  definition.security_level1 = files.security_level1();
  definition.security_level2 = files.security_level2();
  definition.is_private = files.is_private();
  files.close();
  return definition;
}

int ReadAccess(const AreaFiles& files, uint16_t user_record, int16_t n) {
  files.access_open_read(user_record, n);
  const int access = files.access();
  files.access_close();
  return access;
}

// Needs a definition filled by ReadAreaDefinition, since a default one passes a length of 0.
// Unlike ReadAccess it makes no close call, the look-up being a complete read.
int LookUpAccess(const AreaFiles& files, uint16_t user_record, int16_t n, int64_t users_length,
                 const AreaDefinition& definition) {
  files.access_look_up(user_record, n, users_length, definition.file_length);
  return files.access();
}

// In effect the lower level decides: with levels 50 and 20, a caller at 30 gets in.
bool LevelAllows(int16_t caller_level, const AreaDefinition& definition) {
  return caller_level >= definition.security_level1 || caller_level >= definition.security_level2;
}

}  // namespace doorcommon
