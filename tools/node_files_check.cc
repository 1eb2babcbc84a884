// Holding a door directory's node files against each other.
#include "tools/node_files_check.h"

#include <filesystem>
#include <optional>

#include "base/letter_case.h"
#include "boarddata/file_io.h"
#include "doorcommon/dos_text.h"
#include "doorcommon/work_directories.h"
#include "doorkit/door_config.h"
#include "doorkit/door_kit.h"
#include "doorkit/dos_text.h"
#include "doorkit/file_names.h"
#include "tools/drop_file_path.h"
#include "tools/path_text.h"

namespace boardtools {
namespace {

// Where a configured path leads, as the doors take it: found without regard
// to case, relative to the door's directory. Two paths lead to the same
// place when they name one entry (device and inode, so a symbolic link or
// "../board/./node1" counts), or, for what is not there yet, when their
// absolute forms match in capitals.
struct Place {
  std::string given;     // as the file writes it, for the messages
  std::string absolute;  // normalized, no "/" at the end
  std::optional<fileseam::FileStatus> status;
};

std::optional<fileseam::FileStatus> StatusOf(const std::string& path) {
  fileseam::FileStatus status;
  if (boarddata::file_io::Files().Stat(path, status) != 0) return std::nullopt;
  return status;
}

Place PlaceOf(const std::string& given) {
  const std::string found = doorkit::FindPath(given).value_or(given);
  return {given, AbsoluteNormal(found), StatusOf(found)};
}

bool SamePlace(const Place& a, const Place& b) {
  if (a.status && b.status) return a.status->device == b.status->device && a.status->inode == b.status->inode;
  return base::UpperCaseCp437(a.absolute) == base::UpperCaseCp437(b.absolute);
}

// Whether `inner` lies below the directory `outer`: one of the directories
// above it is `outer`, by name or as the same entry.
bool LiesBelow(const Place& inner, const Place& outer) {
  const std::string outer_upper = base::UpperCaseCp437(outer.absolute) + "/";
  if (base::UpperCaseCp437(inner.absolute).starts_with(outer_upper)) return true;
  if (!outer.status) return false;
  for (std::filesystem::path above = std::filesystem::path(inner.absolute).parent_path();
       !above.empty() && above != above.parent_path(); above = above.parent_path()) {
    const std::optional<fileseam::FileStatus> status = StatusOf(above.string());
    if (status && status->device == outer.status->device && status->inode == outer.status->inode) return true;
  }
  return false;
}

struct NodeFile {
  std::string name;
  std::optional<Place> this_node;
  std::optional<Place> drop_file;
};

std::optional<NodeFile> ReadNodeFile(const std::string& name) {
  std::string text;
  const std::optional<std::string> path = doorkit::FindFile(name);
  // A file that cannot be read or is UTF-16 has its own finding.
  if (!path || doorkit::ReadWholeFile(*path, text) != 0 || doorkit::LooksLikeUtf16(text)) return std::nullopt;
  const doorkit::DoorConfig config = doorkit::ParseDoorConfig(text);
  NodeFile node{name, std::nullopt, std::nullopt};
  const std::string this_node =
      doorcommon::TrimCrLf(doorkit::LookUpConfigVar(config.stored_lines, doorcommon::kThisNodeKey));
  if (!this_node.empty()) node.this_node = PlaceOf(this_node);
  if (const std::optional<std::string> drop = DropFilePathOf(config.kit)) node.drop_file = PlaceOf(*drop);
  return node;
}

// The sample's DOOR.CFG left beside the node files made from it is most
// often the one that shares a node with them.
std::string LeftFromTheSample(const NodeFile& a, const NodeFile& b) {
  for (const NodeFile* node : {&a, &b}) {
    if (base::UpperCaseCp437(node->name) == "DOOR.CFG") {
      return "; a DOOR.CFG left from the sample beside the node files is best removed (a board starts each node "
             "with its own file, and LOCAL or DEBUG and a node file's name tries that one at the console)";
    }
  }
  return "";
}

// " (both ../board/node1)" when both files write it alike, else each form.
std::string BothWrite(const NodeFile& a, const Place& pa, const NodeFile& b, const Place& pb) {
  if (pa.given == pb.given) return Quoted(pa.given);
  return Quoted(pa.given) + " in " + a.name + " and " + Quoted(pb.given) + " in " + b.name + ", both " + pa.absolute;
}

}  // namespace

std::vector<Finding> CheckNodeFilesTogether(const std::vector<std::string>& names) {
  std::vector<NodeFile> nodes;
  for (const std::string& name : names) {
    if (std::optional<NodeFile> node = ReadNodeFile(name)) nodes.push_back(std::move(*node));
  }
  std::vector<Finding> findings;
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (size_t j = i + 1; j < nodes.size(); ++j) {
      const NodeFile& a = nodes[i];
      const NodeFile& b = nodes[j];
      const std::string pair = a.name + " and " + b.name;
      const bool same_node = a.this_node && b.this_node && SamePlace(*a.this_node, *b.this_node);
      if (same_node) {
        findings.push_back(
            {Severity::kProblem,
             pair + " give the same THISNODE, " + BothWrite(a, *a.this_node, b, *b.this_node) +
                 ", so both nodes take their caller from that node's DOORS.TMP: one node's caller is shown and "
                 "changes the other's record: give each node file the THISNODE= of its own node's directory" +
                 LeftFromTheSample(a, b)});
      }
      if (a.drop_file && b.drop_file && SamePlace(*a.drop_file, *b.drop_file)) {
        findings.push_back(
            {Severity::kProblem, pair + " name the same drop file, " + BothWrite(a, *a.drop_file, b, *b.drop_file) +
                                     ", so both nodes run on the caller the board last wrote there: give each node "
                                     "file the DOORFILE= of its own node's drop file" +
                                     LeftFromTheSample(a, b)});
      }
      if (same_node) continue;
      // Some boards keep every node's drop file in a tree of their own, so
      // a drop file below another node's directory is likely, not surely,
      // the other node's.
      for (const auto& [mine, theirs] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!mine->drop_file || !theirs->this_node || !LiesBelow(*mine->drop_file, *theirs->this_node)) continue;
        if (mine->this_node && LiesBelow(*mine->drop_file, *mine->this_node) &&
            LiesBelow(*mine->this_node, *theirs->this_node)) {
          continue;  // its own node's directory lies below the other's
        }
        findings.push_back({Severity::kNote, mine->name + " names the drop file " + Quoted(mine->drop_file->given) +
                                                 ", which lies in " + theirs->name + "'s node directory (THISNODE " +
                                                 Quoted(theirs->this_node->given) +
                                                 "): check that it is the drop file the board writes for " +
                                                 mine->name + "'s node, not " + theirs->name + "'s"});
      }
    }
  }
  return findings;
}

}  // namespace boardtools
