// The file systems by statfs magic number (linux/magic.h and the file
// systems' own sources; stated here so the table needs no kernel headers).
#include "fileseam/file_system_type.h"

namespace fileseam {
namespace {

struct Known {
  int64_t magic;
  std::string_view name;
  bool may_read_stale;
};

// Network and FUSE file systems first: each caches file pages per client.
constexpr Known kKnown[] = {
    {0x65735546, "FUSE", true},  // GlusterFS, sshfs, s3fs, ... all mount as FUSE
    {0x6969, "NFS", true},        {0x517B, "SMB", true},        {0xFF534D42, "CIFS", true},
    {0xFE534D42, "SMB2", true},   {0x00C36400, "Ceph", true},   {0x01021997, "9P", true},
    {0x5346414F, "AFS", true},    {0x6B414653, "AFS", true},  // the kernel's own AFS client
    {0x73757245, "Coda", true},   {0x0BD00BD0, "Lustre", true}, {0x19830326, "BeeGFS", true},
    {0x47504653, "GPFS", true},   {0xEF53, "ext4", false},  // ext2, ext3 and ext4 share the number
    {0x58465342, "XFS", false},   {0x9123683E, "Btrfs", false}, {0x2FC12FC1, "ZFS", false},
    {0xF2F52010, "F2FS", false},  {0x01021994, "tmpfs", false}, {0x794C7630, "overlayfs", false},
    {0x4D44, "FAT", false},       {0x2011BAB0, "exFAT", false}, {0x5346544E, "NTFS", false},
    {0x7366746E, "NTFS", false},  // ntfs3
    {0x01161970, "GFS2", false},  // a cluster file system with coherent caches
    {0x7461636F, "OCFS2", false},
};

}  // namespace

FileSystemType FileSystemTypeOf(int64_t magic) {
  // statfs gives f_type as a signed word on some ABIs: compare the low 32 bits.
  const auto low = static_cast<uint32_t>(magic);
  for (const Known& known : kKnown) {
    if (static_cast<uint32_t>(known.magic) == low) return {magic, known.name, known.may_read_stale};
  }
  return {magic, "", false};
}

}  // namespace fileseam
