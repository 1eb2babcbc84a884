// The check's words for the file system of a work directory.
#include "tools/file_system_note.h"

#include <sys/sysmacros.h>

#include <sstream>

#include "boarddata/file_io.h"

namespace boardtools {
namespace {

// Works out what file system a directory is on and words it as one note for a person to read.
// FileSystemOfDirectory opens the directory, takes the type from the statfs magic and the device
// number from fstat, and looks that device up in /proc/self/mountinfo for the mount's type.
// FileSystemNote takes both results, with the file lengths its caller gathered, and builds the
// text without touching the disk. The two share no state, so a note can be made for a file system
// this machine does not have.
constexpr char kDocs[] = "docs/several-machines.md (installed as /usr/share/doc/wrendoors/docs/several-machines.md)";

// The mount type is added when it says more than the name: ext4 mounted as ext4 stays "ext4",
// while NFS mounted as nfs4 becomes "NFS (mounted as nfs4)".
std::string TypeText(const fileseam::FileSystemType& type, const std::string& mount_type) {
  std::string text;
  if (type.name.empty()) {
    std::ostringstream hex;
    // The cast keeps the low 32 bits, so a magic that arrives sign-extended prints as 8 hex
    // digits, not 16.
    hex << "a file system of type 0x" << std::hex << static_cast<uint32_t>(type.magic);
    text = hex.str();
  } else {
    text = std::string(type.name);
  }
  if (!mount_type.empty() && mount_type != type.name) text += " (mounted as " + mount_type + ")";
  return text;
}

// Told by the mount type because the statfs magic is the same for FUSE file systems of different
// kinds, sshfs among them.
bool IsGlusterFs(const std::string& mount_type) { return mount_type == "fuse.glusterfs"; }

// The whole of a small text file through the library's file system, read
// until a read gives nothing: a /proc file hands over a page or so at a
// time, so a short read is not its end.
std::string ReadAll(const std::string& path) {
  fileseam::FileSystem& files = boarddata::file_io::Files();
  const int fd = files.Open(path, fileseam::kRead);
  if (fd < 0) return "";
  std::string text;
  char chunk[4096];
  // A read error ends the loop as the end of the file does; what was read until then is returned.
  for (int64_t n; (n = files.Read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  files.Close(fd);
  return text;
}

// The type of the mount whose device is `device` ("maj:min" is the third
// field of a mountinfo line, the type the first after " - ").
std::string MountTypeOf(uint64_t device) {
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::istringstream lines(ReadAll("/proc/self/mountinfo"));
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    // The number of optional fields before the dash varies from line to line, so the type is found
    // by the separator and not by counting. Blanks inside mountinfo paths are escaped, so a path
    // cannot hold " - ".
    const size_t dash = line.find(" - ");
    if (numbers != wanted || dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    rest >> found;  // the last mount of the device wins: it is the one on top
  }
  return found;
}

}  // namespace

// Three outcomes, tested in this order: a named local type, an unnamed type treated as local, and
// a type that may serve stale pages. The last goes on to the GlusterFS or the lock manager advice.
std::string FileSystemNote(const std::string& label, const std::string& path, const fileseam::FileSystemType& type,
                           const std::string& mount_type, const std::vector<SizedFile>& written_files) {
  const std::string where = label + " (" + path + ") is on " + TypeText(type, mount_type);
  if (!type.may_read_stale && !type.name.empty()) {
    return where + ", a local file system: the nodes that share it run on this machine";
  }
  if (!type.may_read_stale) {
    return where + ", which the doors take as a local file system (they drop no cached pages after a lock); " +
           "if nodes on other machines share it, " + kDocs + " says what it needs";
  }
  std::string text = where +
                     ", a network or FUSE file system, which each machine may cache apart: the doors drop "
                     "their cached pages of a board file after each lock. Nodes on several machines need every "
                     "machine to mount it at the same path, with record locks that hold across machines";
  if (IsGlusterFs(mount_type)) {
    text +=
        ", and the GlusterFS volume needs the option performance.quick-read off (gluster volume set VOLUME "
        "performance.quick-read off): " +
        std::string(kDocs);
    std::string small;
    for (const SizedFile& file : written_files) {
      // The limit is inclusive: 65536 bytes is listed, 65537 is not. With none listed, the warning
      // about the volume's defaults is left out.
      if (file.length <= kQuickReadLimit) {
        small += (small.empty() ? "" : ", ") + file.name + " (" + std::to_string(file.length) + " bytes)";
      }
    }
    if (!small.empty()) {
      text +=
          ". On the volume's defaults the client's quick-read cache serves a file of at most 64 KiB from "
          "what it read up to a second before, lock or no lock, and an update another machine made in that "
          "second is lost; here that is " +
          small;
    }
  } else {
    text += std::string(" (NFS and SMB through their lock managers; neither was tried): ") + kDocs;
  }
  return text;
}

// On failure `type` and `mount_type` keep their old values and `why` is set. A mount that cannot
// be found is no failure: `mount_type` is then empty.
bool FileSystemOfDirectory(const std::string& path, fileseam::FileSystemType& type, std::string& mount_type,
                           std::string& why) {
  fileseam::FileSystem& files = boarddata::file_io::Files();
  const int fd = files.Open(path, fileseam::kRead);
  if (fd < 0) {
    why = "cannot open it: " + boarddata::file_io::ErrorText(-fd);
    return false;
  }
  int64_t magic = 0;
  fileseam::FileStatus status;
  const int asked = files.FileSystemOf(fd, magic);
  // Skipped after a failed FileSystemOf, so at most one of the two codes is nonzero and `why`
  // names the call that failed.
  const int looked = asked == 0 ? files.FStat(fd, status) : 0;
  // Closed before the codes are looked at, so the failure return below leaks no descriptor.
  files.Close(fd);
  if (asked != 0 || looked != 0) {
    why = std::string("cannot ask what file system it is on (") + (asked != 0 ? "fstatfs" : "fstat") +
          "): " + boarddata::file_io::ErrorText(asked != 0 ? -asked : -looked);
    return false;
  }
  type = fileseam::FileSystemTypeOf(magic);
  mount_type = MountTypeOf(status.device);
  return true;
}

}  // namespace boardtools
