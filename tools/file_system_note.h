// What `wrnboard check` says of the file system a work directory (MWORK or
// NWORK) is on: its name, and for a network or FUSE one what the nodes on
// several machines need of it and where the docs say so, with what still
// loses updates on GlusterFS's defaults where the check can tell.
#ifndef TOOLS_FILE_SYSTEM_NOTE_H_
#define TOOLS_FILE_SYSTEM_NOTE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fileseam/file_system_type.h"

namespace boardtools {

// A board file and its length, for the files quick-read would cache.
struct SizedFile {
  std::string name;
  int64_t length;
};

// GlusterFS's quick-read caches files up to this length (its max-file-size).
inline constexpr int64_t kQuickReadLimit = 64 * 1024;

// The note for `label` ("MWORK") at `path`, on a file system of `type`,
// mounted as `mount_type` ("fuse.glusterfs", "nfs4", "" when unknown), with
// the board files there that change as callers come and go (their lengths).
std::string FileSystemNote(const std::string& label, const std::string& path, const fileseam::FileSystemType& type,
                           const std::string& mount_type, const std::vector<SizedFile>& written_files);

// What the directory at `path` is on, through the library's file system: the
// statfs type of the directory, and the mount's type from
// /proc/self/mountinfo (by device number; "" when it cannot be told). False,
// with `why`, when the directory cannot be opened or asked.
bool FileSystemOfDirectory(const std::string& path, fileseam::FileSystemType& type, std::string& mount_type,
                           std::string& why);

}  // namespace boardtools

#endif  // TOOLS_FILE_SYSTEM_NOTE_H_
