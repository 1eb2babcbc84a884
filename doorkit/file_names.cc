// Case-insensitive lookup of the door's files, and whole-file reads and appends.
#include "doorkit/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/letter_case.h"

namespace doorkit {
namespace {

using base::SameIgnoringCase;

// A directory that cannot be opened gives an empty list, which callers treat like one without a
// match. Sorting matters because readdir promises no order: the choice between two spellings must
// not depend on it.
std::vector<std::string> SortedEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

EntryKind KindOf(const std::string& path) {
  struct stat info;
  // Any stat failure counts as missing, one for lack of permission included. stat follows symbolic
  // links, so a link takes the kind of its target.
  if (path.empty() || stat(path.c_str(), &info) != 0) return EntryKind::kMissing;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

std::optional<std::string> FindPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Exists(path)) return path;

  // Walk the components, keeping every one that exists as it is written and
  // looking the others up among the entries of the directory found so far.
  std::string found = path[0] == '/' ? "/" : "";
  size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Moving start past path.size() after the last component ends the loop. With "a/" start first
    // equals the size, giving one empty component that is skipped.
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (component.empty()) continue;  // doubled or trailing separator
    std::string base = found.empty() ? "" : (found.back() == '/' ? found : found + "/");
    std::string candidate = base + component;
    // "." and ".." go through as written, since SortedEntries leaves them out and a lookup would
    // find no match.
    if (component != "." && component != ".." && !Exists(candidate)) {
      bool matched = false;
      // For "/bbs/DOORS" with only "Doors" in "/bbs", found goes from "/" to "/bbs" to
      // "/bbs/Doors". The first match in byte order is final: later components are looked up under
      // it alone.
      for (const std::string& name : SortedEntries(found.empty() ? "." : found)) {
        if (SameIgnoringCase(name, component)) {
          candidate = base + name;
          matched = true;
          break;
        }
      }
      if (!matched) return std::nullopt;
    }
    found = candidate;
  }
  return found;
}

std::optional<std::string> FindFile(const std::string& name) {
  // One lookup when the name is exact, which is the usual case.
  const EntryKind kind = KindOf(name);
  if (kind == EntryKind::kFile) return name;
  // A directory or device with the exact name ends the search here; other spellings are tried only
  // when nothing has that name.
  if (kind != EntryKind::kMissing) return std::nullopt;
  std::optional<std::string> path = FindPath(name);
  if (path && KindOf(*path) != EntryKind::kFile) return std::nullopt;
  return path;
}

std::string PathForName(const std::string& name) { return FindPath(name).value_or(name); }

std::optional<std::string> FirstConfigFile(const std::string& directory) {
  std::string prefix = directory.empty() || directory == "." ? "" : directory + "/";
  for (const std::string& name : SortedEntries(directory)) {
    if (name.size() > 4 && SameIgnoringCase(name.substr(name.size() - 4), ".CFG") &&
        KindOf(prefix + name) == EntryKind::kFile) {
      return prefix + name;
    }
  }
  return std::nullopt;
}

int ReadWholeFile(const std::string& path, std::string& contents) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Clearing waits until the open succeeds, so a failed open leaves contents as they were; a later
  // read error leaves the part read so far.
  contents.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      contents.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // close may overwrite errno, so it is saved first.
      int error = errno;
      close(fd);
      return error;
    }
  }
  close(fd);
  return 0;
}

int AppendToFile(const std::string& path, std::string_view text) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  while (!text.empty()) {
    ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing is reported as EIO, so that the loop cannot spin on it.
    if (put <= 0) {
      int error = put < 0 ? errno : EIO;
      close(fd);
      return error;
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  // Some file systems report a failed write only at close, so its result counts too.
  return close(fd) == 0 ? 0 : errno;
}

}  // namespace doorkit
