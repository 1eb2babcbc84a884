// File areas and message conferences as both doors test them: a definition
// file (FAREA.DAT or MCONF.DAT) with two security levels and a private flag
// per record, a private-access matrix (USERS.SPF or USERS.SPM), and the
// user-record and DOORS.TMP fields a chosen number goes to. The two kinds
// differ only in the library operations of an AreaFiles table.
#ifndef DOORCOMMON_AREA_FILES_H_
#define DOORCOMMON_AREA_FILES_H_

#include <cstdint>

namespace doorcommon {

struct AreaFiles {
  // The definition file.
  void (*open_read)(int16_t n);
  int32_t (*count)();
  int64_t (*length_seen)();             // how far the last record read found the file (FAreaLengthSeen)
  int32_t (*count_of)(int64_t length);  // the whole records in that many bytes
  void (*close)();
  int16_t (*security_level1)();
  int16_t (*security_level2)();
  int (*is_private)();
  // The private-access matrix.
  void (*access_open_read)(uint16_t user, int16_t n);
  int (*access)();
  void (*access_close)();
  // The entry read at once, the matrix's shape from the lengths given.
  void (*access_look_up)(uint16_t user, int16_t n, int64_t users_length, int64_t definitions_length);
  // Where a number goes: the saved value in the user record, the current
  // value in DOORS.TMP.
  void (*set_saved)(int16_t n);
  int16_t (*get_saved)();
  void (*set_current)(int16_t n);
};

extern const AreaFiles kFileAreaFiles;
extern const AreaFiles kConferenceFiles;

struct AreaDefinition {
  bool on_file = false;  // record n lies inside the definition file
  int16_t security_level1 = 0;
  int16_t security_level2 = 0;
  int is_private = 0;
  // How far the read found the definition file to reach (FAreaLengthSeen):
  // its count against n, and a look-up's matrix shape, come out as its
  // length would make them.
  int64_t file_length = 0;
};

// Record n of the definition file (WorkDir set to the main node). A number
// below 1 reads nothing, and the values are those left from before.
AreaDefinition ReadAreaDefinition(const AreaFiles& files, int16_t n);

// The caller's access entry for n: 1 grants the private area.
int ReadAccess(const AreaFiles& files, uint16_t user_record, int16_t n);

// The same for a run that has just read the caller's record and record n of
// the definition file, with the lengths it took or saw then
// (Caller::users_length, AreaDefinition::file_length): the matrix is opened,
// its length taken and the entry read, with no look at the other two files
// and no lock (see UsersSpfLookUp). For a door that stays, whose board may
// have grown since, ReadAccess takes them afresh.
int LookUpAccess(const AreaFiles& files, uint16_t user_record, int16_t n, int64_t users_length,
                 const AreaDefinition& definition);

// The level test: reaching either of the two levels is enough. Levels
// compare as signed 16-bit numbers.
bool LevelAllows(int16_t caller_level, const AreaDefinition& definition);

}  // namespace doorcommon

#endif  // DOORCOMMON_AREA_FILES_H_
