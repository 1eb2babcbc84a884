// Making a door directory's node files from its DOOR.CFG.
#include "tools/sample_node_files.h"

#include <filesystem>
#include <optional>
#include <span>

#include "base/letter_case.h"
#include "boarddata/file_io.h"
#include "doorcommon/work_directories.h"
#include "doorkit/file_names.h"
#include "tools/path_text.h"

namespace boardtools {
namespace {

namespace io = boarddata::file_io;

// A directory as a node file names it: relative to the door directory,
// where the doors run, when the sysop gave it relative; as given otherwise.
std::string AsSeenFrom(const std::string& door_dir, const std::string& dir) {
  // An absolute path goes in as given, so only a relative one is rewritten as a path that starts
  // from the door directory.
  if (dir.starts_with('/')) return dir;
  // Both paths are made absolute first, because lexically_relative gives an empty result when one
  // is absolute and the other is not. It compares the text alone, so neither directory has to
  // exist. With door_dir "door" and dir "board/node1" the result is "../board/node1".
  std::string relative =
      std::filesystem::path(AbsoluteNormal(dir)).lexically_relative(AbsoluteNormal(door_dir)).string();
  while (relative.size() > 1 && relative.back() == '/') relative.pop_back();
  return relative.empty() ? "." : relative;
}

// The text with the value of the first line that opens with `key` and "="
// (in any case) replaced; false when no line does.
bool SetValue(std::string& text, std::string_view key, const std::string& value) {
  // The key must come in capitals: only the line's text is upper-cased before the comparison.
  const std::string wanted = std::string(key) + "=";
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // A line shorter than the key takes in its line end or the text after it here and cannot
    // match, so the length computed below never goes under zero.
    if (base::UpperCaseCp437(text.substr(start, wanted.size())) == wanted) {
      // Only the value is replaced; the key's own spelling and the line end stay. For
      // "ThisNode=old" and CR LF, wanted is 9 long and end - start is 12, so the 3 characters of
      // "old" go.
      text.replace(start + wanted.size(), end - start - wanted.size(), value);
      return true;
    }
    // Skips the whole run of CR and LF, so CR LF, a bare LF and blank lines are all handled alike.
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return false;
}

// 0, or the errno of the failed call.
int WriteWholeFile(const std::string& path, const std::string& text) {
  fileseam::FileSystem& files = io::Files();
  const int fd = files.Open(path, fileseam::kWrite | fileseam::kCreate | fileseam::kTruncate, 0644);
  if (fd < 0) return -fd;
  // The seam's calls report failure as a negative errno, while WriteAt gives a positive one in its
  // result; this function turns both into a positive errno.
  const io::Transfer written =
      io::WriteAt(fd, 0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (written.error != 0 || written.bytes < static_cast<int64_t>(text.size())) {
    files.Close(fd);
    return written.error != 0 ? written.error : EIO;  // a write that took nothing and said nothing
  }
  // The result of the close counts too, since some file systems report a failed write only then.
  const int closed = files.Close(fd);
  return closed < 0 ? -closed : 0;
}

}  // namespace

bool MakeSampleNodeFiles(const std::string& door_dir, const std::string& main_dir,
                         const std::vector<std::string>& node_dirs, bool force, std::ostream& out, std::ostream& err) {
  const std::string template_path = door_dir + "/DOOR.CFG";
  const std::optional<std::string> found = doorkit::FindFile(template_path);
  std::string text;
  if (!found || doorkit::ReadWholeFile(*found, text) != 0) {
    err << "wrnboard: no DOOR.CFG in " << door_dir
        << " to make the node files from: copy the sample installation there first "
           "(cp -r /usr/share/wrendoors/door/. "
        << door_dir << "/)\n";
    return false;
  }
  // MAINNODE= is the same for all nodes, so it is set once in the shared text, before any file is
  // written.
  if (!SetValue(text, doorcommon::kMainNodeKey, AsSeenFrom(door_dir, main_dir))) {
    err << "wrnboard: " << *found << " has no line opening with MAINNODE=, so no node file is made from it\n";
    return false;
  }
  for (size_t i = 0; i < node_dirs.size(); ++i) {
    const std::string name = "NODE" + std::to_string(i + 1) + ".CFG";
    const std::string path = door_dir + "/" + name;
    if (!force && doorkit::FindFile(path)) {
      out << "Kept " << path << " as it is\n";
      continue;
    }
    // Each node starts from a fresh copy, so one node's THISNODE= never reaches the next node's
    // file.
    std::string node_text = text;
    if (!SetValue(node_text, doorcommon::kThisNodeKey, AsSeenFrom(door_dir, node_dirs[i]))) {
      err << "wrnboard: " << *found << " has no line opening with THISNODE=, so no node file is made from it\n";
      return false;
    }
    if (const int error = WriteWholeFile(path, node_text)) {
      err << "wrnboard: cannot write " << path << ": " << io::ErrorText(error) << "; " << *found << " is kept\n";
      return false;
    }
    out << "Made " << path << " for node " << i + 1 << " (THISNODE=" << AsSeenFrom(door_dir, node_dirs[i])
        << "); add its DOORFILE= line, the path of node " << i + 1 << "'s drop file\n";
  }
  // Removal comes last: any earlier failure returns with DOOR.CFG still there to run from again.
  // When the removal itself fails, the node files already made stay.
  if (const int error = io::RemoveFile(*found)) {
    err << "wrnboard: cannot remove " << *found << ": " << io::ErrorText(error)
        << "; remove it, so that the local modes and the check read a node's file\n";
    return false;
  }
  out << "Removed " << *found << ", from which the node files were made: a board starts each node with its own "
      << "file, and \"wrnfd LOCAL NODE2.CFG\" or \"wrnfd DEBUG NODE2.CFG\" tries one at the console\n";
  return true;
}

}  // namespace boardtools
