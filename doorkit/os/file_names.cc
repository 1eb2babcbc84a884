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

bool Exists(const std::string& path) {
  fileseam::FileStatus status;
  return Files().Stat(path, status) == 0;
}

}  // namespace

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

std::optional<int64_t> ModifiedTime(const std::string& path) {
  fileseam::FileStatus status;
  if (path.empty() || Files().Stat(path, status) != 0) return std::nullopt;
  return status.modified;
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

int ReadWholeFile(const std::string& path, std::string& contents) {
  fileseam::FileSystem& files = Files();
  const int fd = files.Open(path, fileseam::kRead);
  if (fd < 0) return -fd;
  contents.clear();
  char buffer[65536];
  for (;;) {
    const int64_t got = files.Read(fd, buffer, sizeof buffer);
    if (got > 0) {
      contents.append(buffer, static_cast<size_t>(got));
      // A file gives less than asked only at its end, so the read that
      // would give 0 is not needed (the door's files are ordinary files).
      if (static_cast<size_t>(got) < sizeof buffer) break;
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

int AppendToFile(const std::string& path, std::string_view text) {
  fileseam::FileSystem& files = Files();
  const bool existed = Exists(path);
  const int fd = files.Open(path, fileseam::kWrite | fileseam::kAppend | fileseam::kCreate, 0644);
  if (fd < 0) return -fd;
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
  if (error != 0 && !existed) files.Unlink(path);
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
  const std::string why = "cannot append to " + path + ": " + fileseam::ErrorText(error);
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
