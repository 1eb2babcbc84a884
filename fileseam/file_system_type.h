// What file system a file is on, as far as the layers care: its name for
// messages, and whether a read may be served from a cache that another
// machine's write has not reached. On a local disk every process of the
// machine reads through one page cache, so a read right after a lock sees
// the last write; on a network or FUSE file system each machine (and a
// FUSE daemon of its own) may keep pages that another machine's write has
// since changed, and a read after a lock must drop them first.
#ifndef FILESEAM_FILE_SYSTEM_TYPE_H_
#define FILESEAM_FILE_SYSTEM_TYPE_H_

#include <cstdint>
#include <string_view>

namespace fileseam {

struct FileSystemType {
  int64_t magic = 0;            // statfs's f_type
  std::string_view name;        // "ext4", "FUSE", "NFS", ...; "" when unknown
  bool may_read_stale = false;  // a network or FUSE file system
};

// The type for statfs's f_type. A magic number this table does not know is
// taken as a local file system without a name (the check prints the number).
FileSystemType FileSystemTypeOf(int64_t magic);

}  // namespace fileseam

#endif  // FILESEAM_FILE_SYSTEM_TYPE_H_
