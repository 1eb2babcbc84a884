// Which board files a door's run opened, and which its --help names.
#include "doorcommon/testing/board_files_opened.h"

namespace doorcommon::testing {
namespace {

constexpr std::string_view kBoardFiles[] = {"FAREA.DAT", "MCONF.DAT", "NETWORK.DAT", "USERS.DAT",
                                            "USERS.SPF", "USERS.SPM", "DOORS.TMP"};

}  // namespace

std::set<std::string> BoardFilesOpened(const fileseam::testing::MemoryFileSystem& files) {
  std::set<std::string> opened;
  for (const fileseam::testing::MemoryFileSystem::Record& record : files.records()) {
    // Only open calls count; a path that was merely touched by another kind of call adds nothing.
    if (record.call != fileseam::Call::kOpen) continue;
    for (std::string_view work : {"/MWORK/", "/NWORK/"}) {
      // The name is whatever follows the directory: in "/b/main/MWORK/USERS.DAT" the match is at
      // 7, and 7 + 7 skips to "USERS.DAT". The slashes on both sides keep a directory such as
      // "XMWORK" from matching.
      const size_t at = record.path.find(work);
      if (at != std::string::npos) opened.insert(record.path.substr(at + work.size()));
    }
  }
  return opened;
}

std::set<std::string> BoardFilesInHelp(std::string_view help) {
  const size_t from = help.find("Board files:");
  if (from == std::string_view::npos) return {};
  // The part ends at the first blank line, or runs to the end of the text when there is none.
  const size_t to = help.find("\n\n", from);
  const std::string_view part = help.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
  std::set<std::string> named;
  for (std::string_view file : kBoardFiles) {
    if (part.find(file) != std::string_view::npos) named.emplace(file);
  }
  return named;
}

}  // namespace doorcommon::testing
