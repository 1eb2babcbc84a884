// A user's access to a path, from its permission bits.
#include "tools/user_access.h"

#include <algorithm>
#include <filesystem>

namespace boardtools {
namespace {

// Decides from mode bits, owner and group whether an account can reach a path, and words the
// refusal when it cannot. RefusedAccess walks the path from the root and asks Permits about each
// entry; ModeText and WantedText supply the mode and the verbs for its message. Nothing is opened
// or changed, only Stat is called.
std::string ModeText(unsigned mode) {
  std::string text = "0000";
  for (int digit = 3; digit >= 0; --digit) {
    // Digits are filled from the right, three bits each: 0755 gives 5, 5, 7 and then 0. Bits above
    // the fourth digit are dropped.
    text[static_cast<size_t>(digit)] = static_cast<char>('0' + (mode & 7u));
    mode >>= 3;
  }
  return text;
}

std::string WantedText(unsigned wanted) {
  std::string text;
  if ((wanted & kMayRead) != 0) text = "read";
  if ((wanted & kMayWrite) != 0) text += text.empty() ? "write" : " and write";
  if ((wanted & kMaySearch) != 0) text += text.empty() ? "enter" : " and enter";
  return text;
}

}  // namespace

bool Permits(const fileseam::FileStatus& status, const Account& account, unsigned wanted) {
  if (account.uid == 0) {
    // The superuser needs an execute bit only to run a file, which is never
    // asked here; a directory is entered whatever its bits.
    return true;
  }
  unsigned granted = 0;
  // Exactly one triple counts, the first that matches. With mode 0464 the owner gets 4 and may not
  // write, even when the group's 6 would allow it.
  if (status.owner == account.uid) {
    granted = (status.mode >> 6) & 7u;
  } else if (status.group == account.gid ||
             std::find(account.groups.begin(), account.groups.end(), status.group) != account.groups.end()) {
    granted = (status.mode >> 3) & 7u;
  } else {
    granted = status.mode & 7u;
  }
  return (granted & wanted) == wanted;
}

std::string RefusedAccess(fileseam::FileSystem& files, const std::string& path, const Account& account,
                          unsigned wanted) {
  const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
  std::filesystem::path on_the_way;
  for (auto part = target.begin(); part != target.end(); ++part) {
    on_the_way /= *part;
    // The last part needs the wanted access, not search, so it is left to the check after the
    // loop.
    if (std::next(part) == target.end()) break;
    fileseam::FileStatus status;
    // An entry that cannot be examined also yields "", so an empty answer does not prove that the
    // path exists.
    if (files.Stat(on_the_way.string(), status) != 0) return "";
    if (!Permits(status, account, kMaySearch)) {
      return account.name + " may not enter " + on_the_way.string() + " (mode " + ModeText(status.mode) + ")";
    }
  }
  fileseam::FileStatus status;
  if (files.Stat(target.string(), status) != 0) return "";
  if (Permits(status, account, wanted)) return "";
  return account.name + " may not " + WantedText(wanted) + " " + target.string() + " (mode " + ModeText(status.mode) +
         ", owner " + std::to_string(status.owner) + ", group " + std::to_string(status.group) + ")";
}

}  // namespace boardtools
