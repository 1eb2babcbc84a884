// Reading and checking the work directories.
#include "doorcommon/work_directories.h"

#include "doorcommon/dos_text.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"

namespace doorcommon {
namespace {

bool HoldsAnEntry(const std::string& directory) { return !doorkit::DirectoryEntries(directory).empty(); }

}  // namespace

WorkDirectories ReadWorkDirectories() {
  WorkDirectories directories;
  directories.main_node = TrimCrLf(doorkit::GetConfigVar(std::string(kMainNodeKey)));
  directories.this_node = TrimCrLf(doorkit::GetConfigVar(std::string(kThisNodeKey)));
  return directories;
}

bool DirectoryValueRefused(const std::string& value) {
  if (value.empty()) return true;
  if (value.back() == '/') return false;
  // A search for "." or ".." yields only that entry itself, never one
  // besides them, so such a value names no usable directory.
  const std::string_view last = std::string_view(value).substr(value.rfind('/') + 1);
  return last == "." || last == "..";
}

bool DirectoryCheckPasses(const std::string& value) {
  if (DirectoryValueRefused(value)) return false;
  if (value.back() == '/') return HoldsAnEntry(value);
  const doorkit::EntryKind kind = doorkit::KindOf(value);
  return kind == doorkit::EntryKind::kDirectory || kind == doorkit::EntryKind::kFile;
}

}  // namespace doorcommon
