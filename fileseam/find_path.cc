// The case-blind look-up over a file system.
#include "fileseam/find_path.h"

#include <algorithm>
#include <vector>

#include "base/letter_case.h"

namespace fileseam {
namespace {

// Finds names without regard to case by trying the exact name first and reading a directory only
// when that misses. FindPath repeats this step for each component and feeds the spelling found
// into the next one, while FindEntry does it once and falls back to the name as given. Any failing
// status counts as absent, not just a missing entry.
bool Exists(FileSystem& files, const std::string& path, Existence existence) {
  FileStatus status;
  return (existence == Existence::kFollowLinks ? files.Stat(path, status) : files.LStat(path, status)) == 0;
}

}  // namespace

std::optional<std::string> LookUpComponent(FileSystem& files, const std::string& prefix, const std::string& listing,
                                           std::string_view name, Existence existence) {
  std::string exact = prefix + std::string(name);
  if (Exists(files, exact, existence)) return exact;
  std::vector<std::string> names;
  if (files.ListDirectory(listing, names) != 0) return std::nullopt;
  // Listings come in no set order; sorting makes USERS.DAT win over users.dat every time when
  // Users.Dat is asked for.
  std::sort(names.begin(), names.end());
  for (const std::string& entry : names) {
    if (base::SameIgnoringCase(entry, name)) return prefix + entry;
  }
  return std::nullopt;
}

std::optional<std::string> FindPath(FileSystem& files, const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Exists(files, path, Existence::kFollowLinks)) return path;

  // Walk the components, keeping every one that exists as it is written and
  // looking the others up among the entries of the directory found so far.
  std::string found = path[0] == '/' ? "/" : "";
  size_t start = path[0] == '/' ? 1 : 0;
  // The end is marked by start being size + 1. For "/a/" start reaches 3, equal to the size, where
  // substr still gives an empty component that is skipped.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (component.empty()) continue;  // doubled or trailing separator
    const std::string prefix = found.empty() ? "" : (found.back() == '/' ? found : found + "/");
    // Listings leave these two out, so they are taken over unchecked.
    if (component == "." || component == "..") {
      found = prefix + component;
      continue;
    }
    // With nothing found yet the path is relative, so "." is listed but does not become part of
    // the result.
    std::optional<std::string> step =
        LookUpComponent(files, prefix, found.empty() ? "." : found, component, Existence::kFollowLinks);
    if (!step) return std::nullopt;
    found = *step;
  }
  return found;
}

std::string FindEntry(FileSystem& files, const std::string& directory, std::string_view name) {
  const std::string prefix = directory + "/";
  // The prefix doubles as the listing path, so an empty directory lists "/" rather than an empty
  // path.
  return LookUpComponent(files, prefix, prefix, name, Existence::kEntryItself).value_or(prefix + std::string(name));
}

}  // namespace fileseam
