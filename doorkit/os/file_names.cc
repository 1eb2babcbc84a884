// The door's files over the platform's file system: the case-blind
// look-up (fileseam's), whole-file reads and appends.
#include "doorkit/file_names.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/letter_case.h"
#include "doorkit/os/platform.h"
#include "doorkit/program_names.h"
#include "fileseam/call_failure.h"
#include "fileseam/find_path.h"

namespace doorkit {
namespace {

using base::SameIgnoringCase;

fileseam::FileSystem& Files() { return *CurrentPlatform().files; }

// EISDIR for a directory, ENXIO for any other entry that is no regular
// file, 0 for a regular file; a failed fstat gives its errno.
int RefusedAsNoFile(fileseam::FileSystem& files, int fd) {
  fileseam::FileStatus status;
  if (const int error = files.FStat(fd, status)) return -error;
  if (status.kind == EntryKind::kFile) return 0;
  return status.kind == EntryKind::kDirectory ? EISDIR : ENXIO;
}

// As RefusedAsNoFile, and EMLINK for a file with other names besides.
int RefusedForAppending(fileseam::FileSystem& files, int fd) {
  fileseam::FileStatus status;
  if (const int error = files.FStat(fd, status)) return -error;
  if (status.kind == EntryKind::kDirectory) return EISDIR;
  if (status.kind != EntryKind::kFile) return ENXIO;
  return status.links > 1 ? EMLINK : 0;
}

}  // namespace

std::optional<std::string> NotAFile(const std::string& path) {
  fileseam::FileStatus status;
  if (path.empty() || Files().Stat(path, status) != 0 || status.kind == EntryKind::kFile) return std::nullopt;
  return path + " is " + std::string(fileseam::EntryTypeName(status.type)) + ", not a file";
}

std::string AppendRefusal(const std::string& path, int error) {
  fileseam::FileStatus status;
  if (error == ELOOP && Files().LStat(path, status) == 0 && status.type == fileseam::EntryType::kSymbolicLink) {
    return path + " is a symbolic link, which is never followed for an error file";
  }
  if (error == EMLINK) return path + " has other names (hard links), so it may be another file too";
  if (error == EISDIR || error == ENXIO) {
    if (Files().LStat(path, status) == 0 && status.kind != EntryKind::kFile) {
      return path + " is " + std::string(fileseam::EntryTypeName(status.type)) + ", not a file";
    }
  }
  return "cannot append to " + path + ": " + fileseam::ErrorText(error);
}

// An unreadable directory has no entries to match.
std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  if (Files().ListDirectory(directory.empty() ? "." : directory, names) != 0) names.clear();
  std::sort(names.begin(), names.end());
  return names;
}

EntryKind KindOf(const std::string& path) {
  fileseam::FileStatus status;
  if (path.empty() || Files().Stat(path, status) != 0) return EntryKind::kMissing;
  return status.kind;
}

int StatPath(const std::string& path) {
  fileseam::FileStatus status;
  return -Files().Stat(path, status);
}

std::optional<int64_t> ModifiedTime(const std::string& path) {
  fileseam::FileStatus status;
  if (path.empty() || Files().Stat(path, status) != 0) return std::nullopt;
  return status.modified_s;
}

std::optional<std::string> FindPath(const std::string& path) { return fileseam::FindPath(Files(), path); }

std::optional<std::string> FindFile(const std::string& name) {
  // One lookup when the name is exact, which is the usual case.
  const EntryKind kind = KindOf(name);
  if (kind == EntryKind::kFile) return name;
  if (kind != EntryKind::kMissing) return std::nullopt;
  std::optional<std::string> path = FindPath(name);
  if (path && KindOf(*path) != EntryKind::kFile) return std::nullopt;
  return path;
}

std::string PathForName(const std::string& name) { return FindPath(name).value_or(name); }

std::optional<std::string> FirstConfigFile(const std::string& directory) {
  std::string prefix = directory.empty() || directory == "." ? "" : directory + "/";
  // The listing tells most entries' kinds itself; only an entry it says
  // nothing of (a link) is looked at.
  std::vector<std::string> names;
  std::vector<EntryKind> kinds;
  if (Files().ListDirectory(directory.empty() ? "." : directory, names, &kinds) != 0) return std::nullopt;
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
  for (const size_t i : order) {
    const std::string& name = names[i];
    if (name.size() <= 4 || !SameIgnoringCase(name.substr(name.size() - 4), ".CFG")) continue;
    const EntryKind kind = kinds[i] == EntryKind::kMissing ? KindOf(prefix + name) : kinds[i];
    if (kind == EntryKind::kFile) return prefix + name;
  }
  return std::nullopt;
}

namespace {

// Reads the file to its end; `short_read_ends` takes a read that gives less
// than asked as the end (an ordinary file's, ReadOrdinaryFile).
int ReadFileToEnd(const std::string& path, std::string& contents, bool short_read_ends) {
  fileseam::FileSystem& files = Files();
  // Without waiting, so a FIFO in the file's place cannot hold the door in
  // its open; what is not a regular file is refused before any read.
  const int fd = files.Open(path, fileseam::kRead | fileseam::kNonBlocking);
  if (fd < 0) return -fd;
  if (const int refused = RefusedAsNoFile(files, fd)) {
    files.Close(fd);
    return refused;
  }
  contents.clear();
  char buffer[65536];
  for (;;) {
    const int64_t got = files.Read(fd, buffer, sizeof buffer);
    if (got > 0) {
      contents.append(buffer, static_cast<size_t>(got));
      if (short_read_ends && static_cast<size_t>(got) < sizeof buffer) break;
    } else if (got == 0) {
      break;
    } else if (got != -EINTR) {
      files.Close(fd);
      return static_cast<int>(-got);
    }
  }
  files.Close(fd);
  return 0;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string& contents) { return ReadFileToEnd(path, contents, false); }

int ReadOrdinaryFile(const std::string& path, std::string& contents) { return ReadFileToEnd(path, contents, true); }

int AppendToFile(const std::string& path, std::string_view text) {
  fileseam::FileSystem& files = Files();
  // Whether this append made the file is known from the open itself, so a
  // failed write removes only a file it made: a look before the open could
  // find it missing and then remove the file another node made meanwhile.
  // Never followed through a link, never waiting on a FIFO, only into a
  // regular file of one name: a link or a second name could make the
  // entry land in a board file.
  constexpr unsigned kAppending = fileseam::kWrite | fileseam::kAppend | fileseam::kNonBlocking | fileseam::kNoFollow;
  // The file is there at almost every append: it is opened as it is first,
  // and made, exclusively, only when it is missing.
  bool created = false;
  int fd = files.Open(path, kAppending);
  if (fd == -ENOENT) {
    fd = files.Open(path, kAppending | fileseam::kCreate | fileseam::kExclusive, 0644);
    created = fd >= 0;
    // Another node made it between the two opens.
    if (fd == -EEXIST) fd = files.Open(path, kAppending);
  }
  if (fd < 0) return -fd;
  if (const int refused = RefusedForAppending(files, fd)) {
    files.Close(fd);
    return refused;
  }
  // A short write leaves the rest to the next one; a write that takes
  // nothing at all would never end, so it counts as an I/O error.
  int error = 0;
  while (!text.empty()) {
    const int64_t put = files.Write(fd, text.data(), text.size());
    if (put == -EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? static_cast<int>(-put) : EIO;
      break;
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  const int close_error = -files.Close(fd);
  if (error == 0) error = close_error;
  if (error != 0 && created) files.Unlink(path);
  return error;
}

int CurrentDirectory(std::string& path) { return -Files().CurrentDirectory(path); }

int ChangeDirectory(const std::string& path) { return -Files().ChangeDirectory(path); }

std::string ErrorFileStamp(const std::tm& when) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", when.tm_mon + 1, when.tm_mday,
                when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
  return stamp;
}

int AppendToErrorFile(const std::string& name, std::string_view text) {
  const std::string path = PathForName(name);
  const int error = AppendToFile(path, text);
  if (error == 0) return 0;
  // The entry must not be lost with its file: the sysop reads it on
  // standard error (unless that is the caller's screen) and in the system
  // log, a line at a time, as the file would have held it.
  const std::string why = AppendRefusal(path, error);
  TellSysop(ProgramName + ": " + why + "; it was to hold:");
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) {
      TellSysop(ProgramName + ":   " + std::string(line));
      TellSystemLog(std::string(line) + " (" + why + ")");
    }
    from = end + 1;
  }
  return error;
}

}  // namespace doorkit
