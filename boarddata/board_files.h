// The board's files: where each lives below the work directory and how long
// its records are. A path is WorkDir + "/" + directory + "/" + name.
#ifndef BOARDDATA_BOARD_FILES_H_
#define BOARDDATA_BOARD_FILES_H_

#include <cstdint>

#include "boarddata/doors_tmp.h"
#include "boarddata/record_file.h"

namespace boarddata {

inline constexpr BoardFile kFAreaFile{"MWORK", "FAREA.DAT", true};
inline constexpr BoardFile kMConfFile{"MWORK", "MCONF.DAT", true};
inline constexpr BoardFile kNetworkFile{"MWORK", "NETWORK.DAT", true};
inline constexpr BoardFile kUsersFile{"MWORK", "USERS.DAT", true};
inline constexpr BoardFile kUsersSpfFile{"MWORK", "USERS.SPF", true};
inline constexpr BoardFile kUsersSpmFile{"MWORK", "USERS.SPM", true};
inline constexpr BoardFile kDoorsTmpFile{"NWORK", "DOORS.TMP", false};  // never created

inline constexpr int32_t kFAreaRecordLength = 4096;
inline constexpr int32_t kMConfRecordLength = 1024;
inline constexpr int32_t kNetworkRecordLength = 256;
inline constexpr int32_t kUsersRecordLength = 1024;

}  // namespace boarddata

#endif  // BOARDDATA_BOARD_FILES_H_
