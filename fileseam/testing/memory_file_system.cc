// The file system in memory.
#include "fileseam/testing/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace fileseam::testing {
namespace {

// Expects a path as Absolute returns it. "/bbs/x" gives "/bbs" and "/bbs" gives "/". The root is
// its own parent, which is why the slash at position 0 needs a case of its own.
std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  directories_.insert("/");
  // Created like other directories, so that a relative path has a parent to be opened in from the
  // start.
  MakeDirectory(current_directory_);
}

// Turns a path into the one spelling used as key in the tables, by its text alone. With the
// current directory "/door", "../bbs//./X" becomes "/door/../bbs//./X"; "door" is pushed and
// popped again, the empty part and "." are skipped, and "/bbs/X" remains. An empty path gives the
// current directory.
std::string MemoryFileSystem::Absolute(const std::string& path) const {
  const std::string whole = !path.empty() && path[0] == '/' ? path : current_directory_ + "/" + path;
  std::vector<std::string> parts;
  size_t start = 0;
  // `start` may equal the size after a trailing slash, which yields one empty part that is
  // skipped. After the last part it is size + 1, and the loop ends.
  while (start <= whole.size()) {
    size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root ".." stays at the root, as on Linux.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// The common start of the Do* calls. It logs the call, applies a planned cut, runs a planned
// action and only then looks for a fault, so an action can still plan a fault for the very call it
// runs in. It returns a positive errno or 0; the caller negates it and passes it through End
// before changing any file.
int MemoryFileSystem::Begin(Record record) {
  calls_.push_back(std::string(CallName(record.call)) + " " + record.path);
  // At most one cut fires per call, and it is used up by firing. A cut with skip 2 lets two
  // matching calls pass and fires before the third.
  for (auto cut = cuts_.begin(); cut != cuts_.end(); ++cut) {
    if (cut->call != record.call || cut->path != record.path) continue;
    if (cut->skip > 0) {
      --cut->skip;
      continue;
    }
    // Only ever shortens. The contents belong to the node, so descriptors already open on the file
    // see the cut too.
    if (const auto file = files_.find(cut->path); file != files_.end() && file->second->contents.size() > cut->length) {
      file->second->contents.resize(cut->length);
    }
    cuts_.erase(cut);
    break;
  }
  for (auto happening = happenings_.begin(); happening != happenings_.end(); ++happening) {
    if (happening->call != record.call || happening->path != record.path) continue;
    if (happening->skip > 0) {
      --happening->skip;
      continue;
    }
    // Taken out first: the action may make calls of its own.
    const std::function<void()> action = std::move(happening->action);
    happenings_.erase(happening);
    action();
    break;
  }
  int error = 0;
  // The first fitting fault in the order of planning wins. A negative `times` never runs out, and
  // 0 means used up. With times 2 and skip 1, the first matching call passes, the second and third
  // fail, and the fourth passes again.
  for (Fault& fault : faults_) {
    if (fault.call != record.call || fault.times == 0) continue;
    // An empty path fits every path. A relative one is resolved at each call, so it follows the
    // current directory of that moment.
    if (!fault.path.empty() && Absolute(fault.path) != record.path) continue;
    if (fault.skip > 0) {
      --fault.skip;
      continue;
    }
    if (fault.times > 0) --fault.times;
    error = fault.error;
    break;
  }
  // Added after the action has run, so that the last record is this call's own when End looks for
  // it, even if the action made calls.
  records_.push_back(std::move(record));
  return error;
}

// The common end of the Do* calls, to be used once after Begin. Descriptors and byte counts pass
// through unchanged; a negative result also leaves its errno in the record, and the log then reads
// like "stat /x -> ENOENT". A template, so that int and int64_t results keep their type.
template <typename Result>
Result MemoryFileSystem::End(Result result) {
  if (result < 0) {
    const int error = static_cast<int>(-result);
    records_.back().error = error;
    calls_.back() += std::string(" -> ") + strerrorname_np(error);
  }
  return result;
}

// Null for a number that is not open. The callers still log such a call, with an empty path, and
// then answer -EBADF.
MemoryFileSystem::OpenFile* MemoryFileSystem::Descriptor(int fd) {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

// A path in neither table keeps the default status, whose kind the stat calls read as missing.
FileStatus MemoryFileSystem::StatusOf(const std::string& path) const {
  FileStatus status;
  if (directories_.count(path)) {
    status.kind = EntryKind::kDirectory;
    status.mode = 0755;
    status.type = EntryType::kDirectory;
  } else if (const auto file = files_.find(path); file != files_.end()) {
    status = NodeStatus(*file->second);
    // Set after NodeStatus, which replaces the whole status.
    status.mode = 0644;
  }
  return status;
}

// The smallest fitting limit wins, and an empty path limits every file. With 64 for "" and 10 for
// "/a", a write of 100 bytes moves 10 to "/a" and 64 elsewhere. The caller sees a short write, not
// an error.
size_t MemoryFileSystem::WriteLimit(const std::string& path, size_t size) const {
  for (const auto& [limited, bytes] : write_limits_) {
    if (limited.empty() || limited == path) size = std::min(size, bytes);
  }
  return size;
}

int MemoryFileSystem::DoOpen(const std::string& given, unsigned flags, unsigned /*create_mode*/) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kOpen, path, 0, 0, flags})) return End(-error);
  const bool writable = (flags & kWrite) != 0;
  // One setting that makes each open for writing fail, whatever the path, while opens for reading
  // go on working.
  if (writable && writable_open_error_ != 0) return End(-writable_open_error_);
  const bool directory = directories_.count(path) > 0;
  // kExclusive counts only together with kCreate.
  const bool exclusive = (flags & kCreate) != 0 && (flags & kExclusive) != 0;
  if (exclusive && (directory || files_.count(path) > 0)) return End(-EEXIST);
  if (directory && writable) return End(-EISDIR);
  // Parents are not created here: a missing one is -ENOENT, and a file in its place is -ENOTDIR.
  if (!directories_.count(Parent(path))) return End(files_.count(Parent(path)) ? -ENOTDIR : -ENOENT);
  std::shared_ptr<Node> node;
  if (!directory) {
    auto& slot = files_[path];
    if (!slot) {
      if ((flags & kCreate) == 0) {
        // The look-up by [] has just added an empty slot. Left behind, it would make the file seem
        // to exist and give a listing a null node.
        files_.erase(path);
        return End(-ENOENT);
      }
      slot = std::make_shared<Node>();
      slot->inode = next_inode_++;
    }
    if (writable && (flags & kTruncate) != 0) slot->contents.clear();
    // The descriptor shares ownership of the node, so its contents outlive an unlink for as long
    // as the file is open.
    node = slot;
  }
  // Numbers only go up, so a descriptor used after its close meets -EBADF instead of some later
  // file.
  const int fd = next_fd_++;
  // A directory is stored with a null node; the calls on descriptors tell it from a file by that.
  open_[fd] = {path, node, flags, 0};
  return End(fd);
}

int MemoryFileSystem::DoClose(int fd) {
  OpenFile* file = Descriptor(fd);
  const int error = Begin({Call::kClose, file ? file->path : ""});
  if (file == nullptr) return End(-EBADF);
  // The descriptor and its locks go whatever close reports, as on Linux.
  std::erase_if(locks_, [fd](const Lock& lock) { return lock.fd == fd; });
  open_.erase(fd);
  // A planned error is reported only now, with the descriptor already gone.
  return End(-error);
}

int MemoryFileSystem::DoFStat(int fd, FileStatus& status) {
  OpenFile* file = Descriptor(fd);
  if (const int error = Begin({Call::kFStat, file ? file->path : ""})) return End(-error);
  if (file == nullptr) return End(-EBADF);
  status = FileStatus{};
  // Read from the node, not looked up by path, so the answer still holds after the file is
  // unlinked.
  if (file->node) {
    status = NodeStatus(*file->node);
  } else {
    status.kind = EntryKind::kDirectory;
    status.type = EntryType::kDirectory;
  }
  return End(0);
}

int MemoryFileSystem::DoStat(const std::string& given, FileStatus& status) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kStat, path})) return End(-error);
  const FileStatus found = StatusOf(path);
  if (found.kind == EntryKind::kMissing) return End(-ENOENT);
  // Written only on success; a failed call leaves the caller's status alone.
  status = found;
  return End(0);
}

// Without links the answer is the same as for DoStat, but the call is logged and can be made to
// fail on its own.
int MemoryFileSystem::DoLStat(const std::string& given, FileStatus& status) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kLStat, path})) return End(-error);
  const FileStatus found = StatusOf(path);
  if (found.kind == EntryKind::kMissing) return End(-ENOENT);
  status = found;
  return End(0);
}

int64_t MemoryFileSystem::DoReadAt(int fd, void* into, size_t size, int64_t offset) {
  OpenFile* file = Descriptor(fd);
  const int error = Begin({Call::kReadAt, file ? file->path : "", offset, static_cast<int64_t>(size), 0});
  if (error != 0) return End(int64_t{-error});
  if (file == nullptr || (file->flags & kRead) == 0) return End(int64_t{-EBADF});
  if (!file->node) return End(int64_t{-EISDIR});
  if (offset < 0) return End(int64_t{-EINVAL});
  const std::string& contents = file->node->contents;
  const size_t at = static_cast<size_t>(offset);
  // The end is checked first, as the unsigned subtraction would wrap past it. With 10 bytes of
  // contents, a read of 8 at offset 6 gives 4, and one at offset 10 gives 0. Limits set by
  // LimitReads do not apply here, only in DoRead.
  const size_t count = at >= contents.size() ? 0 : std::min(size, contents.size() - at);
  if (count > 0) std::memcpy(into, contents.data() + at, count);
  return End(static_cast<int64_t>(count));
}

int64_t MemoryFileSystem::DoWriteAt(int fd, const void* from, size_t size, int64_t offset) {
  OpenFile* file = Descriptor(fd);
  const int error = Begin({Call::kWriteAt, file ? file->path : "", offset, static_cast<int64_t>(size), 0});
  if (error != 0) return End(int64_t{-error});
  if (file == nullptr || (file->flags & kWrite) == 0 || !file->node) return End(int64_t{-EBADF});
  if (offset < 0) return End(int64_t{-EINVAL});
  const size_t count = WriteLimit(file->path, size);
  std::string& contents = file->node->contents;
  const size_t at = static_cast<size_t>(offset);
  // A gap before the offset is filled with zero bytes, as in a sparse file: 3 bytes written at
  // offset 4 of a 2-byte file make it 7 long, with bytes 2 and 3 zero.
  if (contents.size() < at + count) contents.resize(at + count, '\0');
  contents.replace(at, count, static_cast<const char*>(from), count);
  return End(static_cast<int64_t>(count));
}

int64_t MemoryFileSystem::DoRead(int fd, void* into, size_t size) {
  OpenFile* file = Descriptor(fd);
  const int error = Begin({Call::kRead, file ? file->path : "", 0, static_cast<int64_t>(size), 0});
  if (error != 0) return End(int64_t{-error});
  if (file == nullptr || (file->flags & kRead) == 0) return End(int64_t{-EBADF});
  if (!file->node) return End(int64_t{-EISDIR});
  const std::string& contents = file->node->contents;
  // The smallest fitting limit wins, as in WriteLimit, and leads to a short read; the position
  // moves only by what was read, so the next read continues there.
  for (const auto& [limited, bytes] : read_limits_) {
    if (limited.empty() || limited == file->path) size = std::min(size, bytes);
  }
  const size_t count = file->position >= contents.size() ? 0 : std::min(size, contents.size() - file->position);
  if (count > 0) std::memcpy(into, contents.data() + file->position, count);
  file->position += count;
  return End(static_cast<int64_t>(count));
}

int64_t MemoryFileSystem::DoWrite(int fd, const void* from, size_t size) {
  OpenFile* file = Descriptor(fd);
  const int error = Begin({Call::kWrite, file ? file->path : "", 0, static_cast<int64_t>(size), 0});
  if (error != 0) return End(int64_t{-error});
  if (file == nullptr || (file->flags & kWrite) == 0 || !file->node) return End(int64_t{-EBADF});
  std::string& contents = file->node->contents;
  // Moved to the end before each write, so that data appended through another descriptor in the
  // meantime is not overwritten.
  if ((file->flags & kAppend) != 0) file->position = contents.size();
  const size_t count = WriteLimit(file->path, size);
  if (contents.size() < file->position + count) contents.resize(file->position + count, '\0');
  contents.replace(file->position, count, static_cast<const char*>(from), count);
  file->position += count;
  return End(static_cast<int64_t>(count));
}

// Locks between the fake's own descriptors, each descriptor its own open
// file. A new lock replaces the descriptor's own locks that it overlaps
// (the library holds one range per open file; no range is split).
int MemoryFileSystem::DoLockRange(int fd, int64_t offset, int64_t length, LockKind kind) {
  OpenFile* file = Descriptor(fd);
  Record record{Call::kLockRange, file ? file->path : "", offset, length, 0};
  record.lock = kind;
  if (const int error = Begin(std::move(record))) return End(-error);
  if (file == nullptr) return End(-EBADF);
  // An exclusive lock needs a descriptor open for writing, a shared one a descriptor open for
  // reading, as fcntl demands.
  if ((kind == LockKind::kExclusive ? kWrite : kRead) & ~file->flags) return End(-EBADF);
  if (!file->node) return End(-EINVAL);
  if (offset < 0 || length < 0) return End(-EINVAL);
  // `end` is the first byte after the range: offset 10 with length 5 covers 10 to 14 and does not
  // meet a lock that starts at 15. Length 0 runs to the largest offset.
  const int64_t end = length == 0 ? std::numeric_limits<int64_t>::max() : offset + length;
  auto overlaps = [&](const Lock& lock) {
    return lock.node == file->node.get() && lock.start < end && offset < lock.end;
  };
  // Checked before the descriptor's own locks are touched, so a refused request leaves them in
  // place. Shared locks get along; a conflict needs at least one exclusive side.
  for (const Lock& lock : locks_) {
    if (lock.fd != fd && overlaps(lock) && (lock.kind == LockKind::kExclusive || kind == LockKind::kExclusive)) {
      return End(-EAGAIN);
    }
  }
  std::erase_if(locks_, [&](const Lock& lock) { return lock.fd == fd && overlaps(lock); });
  // The plain node pointer stays valid because the open descriptor keeps the node alive, and
  // DoClose removes the descriptor's locks.
  locks_.push_back({file->node.get(), fd, offset, end, kind});
  return End(0);
}

int MemoryFileSystem::DoListDirectory(const std::string& given, std::vector<std::string>& names,
                                      std::vector<EntryKind>* kinds) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kListDirectory, path})) return End(-error);
  if (!directories_.count(path)) return End(files_.count(path) ? -ENOTDIR : -ENOENT);
  // The root already ends in a slash; adding another would match nothing.
  const std::string prefix = path == "/" ? "/" : path + "/";
  // Takes direct children only. For "/bbs" the prefix is "/bbs/": "/bbs/mwork2" gives "mwork2",
  // while "/bbs/mwork2/Farea.Dat" has a further slash and is left out.
  auto add = [&](const std::string& entry, EntryKind kind) {
    if (entry.size() > prefix.size() && entry.starts_with(prefix) &&
        entry.find('/', prefix.size()) == std::string::npos) {
      names.push_back(entry.substr(prefix.size()));
      if (kinds) kinds->push_back(kind);
    }
  };
  // Files come before directories, so the list as a whole is not in name order.
  for (const auto& [file, node] : files_) add(file, EntryKindOf(node->type));
  for (const std::string& directory : directories_) add(directory, EntryKind::kDirectory);
  return End(0);
}

int MemoryFileSystem::DoMakeDirectory(const std::string& given, unsigned mode) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kMakeDirectory, path, 0, 0, mode})) return End(-error);
  if (directories_.count(path) || files_.count(path)) return End(-EEXIST);
  // Unlike the set-up helper MakeDirectory, the call does not create missing parents.
  if (!directories_.count(Parent(path))) return End(files_.count(Parent(path)) ? -ENOTDIR : -ENOENT);
  directories_.insert(path);
  return End(0);
}

int MemoryFileSystem::DoUnlink(const std::string& given) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kUnlink, path})) return End(-error);
  if (directories_.count(path)) return End(-EISDIR);
  // Removes the name only; descriptors open on the file keep reading and writing its node.
  return End(files_.erase(path) ? 0 : -ENOENT);
}

int MemoryFileSystem::DoCurrentDirectory(std::string& path) {
  if (const int error = Begin({Call::kCurrentDirectory, current_directory_})) return End(-error);
  path = current_directory_;
  return End(0);
}

// There are no links: every entry that is there is none, as readlink says
// of a file or directory.
int MemoryFileSystem::DoReadLink(const std::string& given, std::string&) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kReadLink, path})) return End(-error);
  return End(directories_.count(path) || files_.count(path) ? -EINVAL : -ENOENT);
}

int MemoryFileSystem::DoChangeDirectory(const std::string& given) {
  const std::string path = Absolute(given);
  if (const int error = Begin({Call::kChangeDirectory, path})) return End(-error);
  if (!directories_.count(path)) return End(files_.count(path) ? -ENOTDIR : -ENOENT);
  // Kept in the form Absolute gives, since later relative paths are put straight behind it.
  current_directory_ = path;
  return End(0);
}

// A file below none of the directories given to PutOnFileSystem is on ext4, which FileSystemTypeOf
// takes as local. Where several fit, the deepest decides: with settings for "/" and "/bbs", the
// file "/bbs/a" takes that of "/bbs".
int MemoryFileSystem::DoFileSystemOf(int fd, int64_t& magic) {
  OpenFile* file = Descriptor(fd);
  if (const int error = Begin({Call::kFileSystemOf, file ? file->path : ""})) return End(-error);
  if (file == nullptr) return End(-EBADF);
  constexpr int64_t kExt4 = 0xEF53;
  magic = kExt4;
  size_t deepest = 0;
  for (const auto& [directory, directory_magic] : file_system_magics_) {
    // Compares whole components: "/bbs2/a" begins with "/bbs" but is not below it. The root needs
    // its own case because its slash is already part of the prefix.
    const bool below = file->path.size() > directory.size() &&
                       file->path.compare(0, directory.size(), directory) == 0 &&
                       (directory == "/" || file->path[directory.size()] == '/');
    if (below && directory.size() >= deepest) {
      deepest = directory.size();
      magic = directory_magic;
    }
  }
  return End(0);
}

// There is no cache to drop; the call is there to be logged and to fail on demand. DoSyncData
// works the same way.
int MemoryFileSystem::DoDropCache(int fd) {
  OpenFile* file = Descriptor(fd);
  if (const int error = Begin({Call::kDropCache, file ? file->path : ""})) return End(-error);
  return End(file == nullptr ? -EBADF : 0);
}

int MemoryFileSystem::DoSyncData(int fd) {
  OpenFile* file = Descriptor(fd);
  if (const int error = Begin({Call::kSyncData, file ? file->path : ""})) return End(-error);
  return End(file == nullptr ? -EBADF : 0);
}

int MemoryFileSystem::DoTruncate(int fd, int64_t length) {
  OpenFile* file = Descriptor(fd);
  // The new length is logged in the record's offset field.
  if (const int error = Begin({Call::kTruncate, file ? file->path : "", length})) return End(-error);
  if (file == nullptr || (file->flags & kWrite) == 0) return End(-EBADF);
  if (!file->node) return End(-EINVAL);
  if (length < 0) return End(-EINVAL);
  // Growing the file adds zero bytes. Positions of open descriptors stay where they are.
  file->node->contents.resize(static_cast<size_t>(length), '\0');
  return End(0);
}

void MemoryFileSystem::PutOnFileSystem(const std::string& directory, int64_t magic) {
  file_system_magics_[Absolute(directory)] = magic;
}

// Sets up a file without logging or planned faults, and creates its parents. An existing file
// keeps its node and inode, so open descriptors see the new contents.
void MemoryFileSystem::WriteFile(const std::string& given, const std::string& contents) {
  const std::string path = Absolute(given);
  MakeDirectory(Parent(path));
  auto& node = files_[path];
  if (!node) {
    node = std::make_shared<Node>();
    node->inode = next_inode_++;
  }
  node->contents = contents;
}

// WriteFile makes sure that there is a node, and empties an existing one. The type shows in
// statuses and listings; opens, reads and writes do not look at it.
void MemoryFileSystem::MakeSpecial(const std::string& path, EntryType type) {
  WriteFile(path, "");
  files_[Absolute(path)]->type = type;
}

FileStatus MemoryFileSystem::NodeStatus(const Node& node) {
  FileStatus status;
  status.kind = EntryKindOf(node.type);
  status.type = node.type;
  status.size = static_cast<int64_t>(node.contents.size());
  status.inode = node.inode;
  status.modified_s = node.modified_s;
  return status;
}

void MemoryFileSystem::MakeDirectory(const std::string& given) {
  // Climbs from the path towards the root and stops at the first directory already there, whose
  // own parents are taken to exist. With "/bbs" present, "/bbs/x/y" adds "/bbs/x/y" and then
  // "/bbs/x".
  for (std::string path = Absolute(given); directories_.insert(path).second; path = Parent(path)) {
  }
}

void MemoryFileSystem::Remove(const std::string& given) {
  const std::string path = Absolute(given);
  files_.erase(path);
  directories_.erase(path);
}

bool MemoryFileSystem::Exists(const std::string& path) const {
  return files_.count(Absolute(path)) > 0 || directories_.count(Absolute(path)) > 0;
}

// The only way a modification time changes here, as writes leave it alone. A directory or a
// missing path is ignored.
void MemoryFileSystem::SetModified(const std::string& path, int64_t seconds) {
  if (const auto found = files_.find(Absolute(path)); found != files_.end()) found->second->modified_s = seconds;
}

// A missing file and an empty one both give ""; Exists tells them apart.
std::string MemoryFileSystem::Contents(const std::string& path) const {
  const auto found = files_.find(Absolute(path));
  return found == files_.end() ? "" : found->second->contents;
}

void MemoryFileSystem::Fail(Call call, const std::string& path, int error, int times, int skip) {
  // The path is kept as given, because an empty one has a meaning of its own when Begin matches
  // it.
  faults_.push_back({call, path, error, times, skip});
}

void MemoryFileSystem::CutBefore(Call call, const std::string& path, size_t length, int skip) {
  // Resolved now, so a later change of directory does not move the cut. An empty path here means
  // the current directory, not every path as in Fail.
  cuts_.push_back({call, Absolute(path), length, skip});
}

void MemoryFileSystem::During(Call call, const std::string& path, std::function<void()> action, int skip) {
  happenings_.push_back({call, Absolute(path), std::move(action), skip});
}

// Limits on reads and writes and the file system settings stay in force.
void MemoryFileSystem::ClearFailures() {
  faults_.clear();
  cuts_.clear();
  happenings_.clear();
  writable_open_error_ = 0;
}

void MemoryFileSystem::LimitWrites(const std::string& path, size_t bytes) {
  // An empty path must stay empty to mean every file; Absolute would turn it into the current
  // directory. A second limit for the same path replaces the first.
  write_limits_[path.empty() ? "" : Absolute(path)] = bytes;
}

void MemoryFileSystem::LimitReads(const std::string& path, size_t bytes) {
  read_limits_[path.empty() ? "" : Absolute(path)] = bytes;
}

void MemoryFileSystem::ClearCalls() {
  calls_.clear();
  records_.clear();
}

// Copies in call order, failed calls included, which stay usable after ClearCalls.
std::vector<MemoryFileSystem::Record> MemoryFileSystem::RecordsOf(Call call) const {
  std::vector<Record> found;
  for (const Record& record : records_) {
    if (record.call == call) found.push_back(record);
  }
  return found;
}

int MemoryFileSystem::CountCalls(Call call, const std::string& path) const {
  // Records hold absolute paths, so the question is brought to the same form. Failed calls count
  // too.
  const std::string absolute = Absolute(path);
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const Record& record) {
    return record.call == call && record.path == absolute;
  }));
}

}  // namespace fileseam::testing
