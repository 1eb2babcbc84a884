// The file system in memory.
#include "doorkit/testing/fake_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace doorkit::testing {
namespace {

const char* CallName(FakeFileSystem::Call call) {
  switch (call) {
    case FakeFileSystem::Call::kOpen: return "open";
    case FakeFileSystem::Call::kRead: return "read";
    case FakeFileSystem::Call::kWrite: return "write";
    case FakeFileSystem::Call::kClose: return "close";
    case FakeFileSystem::Call::kStat: return "stat";
    case FakeFileSystem::Call::kListDirectory: return "opendir";
  }
  return "?";
}

// "/door/a.txt" gives "/door"; "/door" and "/" both give "/", so climbing by repeated calls ends
// at the root.
std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

FakeFileSystem::FakeFileSystem() {
  directories_.insert("/");
  MakeDirectory(current_directory_);
}

// Works on the text alone and looks nothing up. From "/door", "../door//a/./b" becomes
// "/door/a/b", and a ".." at the root stays there. The maps are keyed by this form, so different
// spellings of a path reach the same entry.
std::string FakeFileSystem::Absolute(const std::string& path) const {
  const std::string whole = !path.empty() && path[0] == '/' ? path : current_directory_ + "/" + path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// Each call that gets here is logged twice: as a pair for CountCalls and as text for calls(). The
// first matching failure wins, in the order the test added them. After Fail(kOpen, "a.txt",
// EACCES), the first open logs "open /door/a.txt -> EACCES" and fails; the next one passes.
int FakeFileSystem::Check(Call call, const std::string& path) {
  call_log_.push_back({call, path});
  std::string entry = std::string(CallName(call)) + " " + path;
  for (Failure& failure : failures_) {
    // A failure whose count has reached 0 is spent but stays in the list; a negative count is
    // never lowered, so it keeps matching.
    if (failure.call != call || failure.times == 0) continue;
    if (!failure.path.empty() && Absolute(failure.path) != path) continue;
    if (failure.times > 0) --failure.times;
    calls_.push_back(entry + " -> " + strerrorname_np(failure.error));
    return failure.error;
  }
  calls_.push_back(entry);
  return 0;
}

// Errors come back as negative errno values, and a failure the test asked for comes before the
// checks on the path. An existing file keeps its contents; a missing one is created empty unless
// opened for reading, provided its parent directory exists.
int FakeFileSystem::Open(const std::string& given, OpenFor purpose) {
  const std::string path = Absolute(given);
  if (int error = Check(Call::kOpen, path)) return -error;
  if (directories_.count(path)) return -EISDIR;
  if (!files_.count(path)) {
    if (purpose == OpenFor::kReading || !directories_.count(Parent(path))) return -ENOENT;
    files_[path] = "";
  }
  const int fd = next_fd_++;
  open_[fd] = {path, 0, purpose == OpenFor::kAppending};
  return fd;
}

int64_t FakeFileSystem::Read(int fd, char* buffer, size_t size) {
  auto found = open_.find(fd);
  // An unknown descriptor has no path to log, so this error leaves no trace in the call records.
  if (found == open_.end()) return -EBADF;
  OpenFile& file = found->second;
  if (int error = Check(Call::kRead, file.path)) return -error;
  if (file.appending) return -EBADF;
  const std::string& contents = files_[file.path];
  // The contents can become shorter than the offset when a test rewrites an open file. With offset
  // 10 and 4 bytes left in the file, the unsigned subtraction would wrap, so that case reads as
  // end of file.
  const size_t count = file.offset >= contents.size() ? 0 : std::min(size, contents.size() - file.offset);
  std::memcpy(buffer, contents.data() + file.offset, count);
  file.offset += count;
  return static_cast<int64_t>(count);
}

int64_t FakeFileSystem::Write(int fd, const char* bytes, size_t size) {
  auto found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  OpenFile& file = found->second;
  if (int error = Check(Call::kWrite, file.path)) return -error;
  if (!file.appending) return -EBADF;
  auto limit = write_limits_.find(file.path);
  // The limit holds for each call, not in total: with a limit of 4, a write of 10 bytes returns 4,
  // and the caller has to offer the other 6 again.
  const size_t count = limit == write_limits_.end() ? size : std::min(size, limit->second);
  files_[file.path].append(bytes, count);
  return static_cast<int64_t>(count);
}

int FakeFileSystem::Close(int fd) {
  auto found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  // The path is copied because erase destroys the entry. The descriptor is gone before Check runs,
  // so a close made to fail still lowers open_descriptors().
  const std::string path = found->second.path;
  open_.erase(found);
  return -Check(Call::kClose, path);
}

int FakeFileSystem::Stat(const std::string& given, EntryKind& kind) {
  const std::string path = Absolute(given);
  if (int error = Check(Call::kStat, path)) return -error;
  if (directories_.count(path)) {
    kind = EntryKind::kDirectory;
  } else if (files_.count(path)) {
    kind = EntryKind::kFile;
  } else {
    return -ENOENT;
  }
  return 0;
}

int FakeFileSystem::ListDirectory(const std::string& given, std::vector<std::string>& names) {
  const std::string path = Absolute(given);
  if (int error = Check(Call::kListDirectory, path)) return -error;
  if (!directories_.count(path)) return files_.count(path) ? -ENOTDIR : -ENOENT;
  const std::string prefix = path == "/" ? "/" : path + "/";
  auto add = [&](const std::string& entry) {
    // Keeps direct children only: listing "/door" turns "/door/a" into "a" and leaves out
    // "/door/sub/b", which has a slash after the prefix. The size test keeps "/" from listing
    // itself as an empty name.
    if (entry.size() > prefix.size() && entry.starts_with(prefix) &&
        entry.find('/', prefix.size()) == std::string::npos) {
      names.push_back(entry.substr(prefix.size()));
    }
  };
  for (const auto& [file, contents] : files_) add(file);
  for (const std::string& directory : directories_) add(directory);
  return 0;
}

// Goes straight to the maps without Check, so a test's own setup is neither logged nor made to
// fail.
void FakeFileSystem::WriteFile(const std::string& given, const std::string& contents) {
  const std::string path = Absolute(given);
  MakeDirectory(Parent(path));
  files_[path] = contents;
}

void FakeFileSystem::MakeDirectory(const std::string& given) {
  // Inserts the directory, then its parents, until one is already present. With "/a" there,
  // "/a/b/c" adds "/a/b/c" and "/a/b" and stops.
  for (std::string path = Absolute(given); directories_.insert(path).second; path = Parent(path)) {
  }
}

void FakeFileSystem::Remove(const std::string& path) {
  files_.erase(Absolute(path));
  directories_.erase(Absolute(path));
}

bool FakeFileSystem::Exists(const std::string& path) const {
  return files_.count(Absolute(path)) > 0 || directories_.count(Absolute(path)) > 0;
}

std::string FakeFileSystem::Contents(const std::string& path) const {
  auto found = files_.find(Absolute(path));
  return found == files_.end() ? "" : found->second;
}

void FakeFileSystem::Fail(Call call, const std::string& path, int error, int times) {
  failures_.push_back({call, path, error, times});
}

void FakeFileSystem::LimitWrites(const std::string& path, size_t bytes) { write_limits_[Absolute(path)] = bytes; }

// Failed calls count too, since Check records a call before it looks for a failure.
int FakeFileSystem::CountCalls(Call call, const std::string& path) const {
  const std::string absolute = Absolute(path);
  return static_cast<int>(std::count_if(call_log_.begin(), call_log_.end(), [&](const auto& entry) {
    return entry.first == call && entry.second == absolute;
  }));
}

}  // namespace doorkit::testing
