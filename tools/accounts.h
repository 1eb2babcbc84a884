// The board's user as the system's account files name them: uid, primary
// group and every group they are in, from /etc/passwd and /etc/group (read
// through the file seam like any other file; accounts only a directory
// service knows are not found).
#ifndef TOOLS_ACCOUNTS_H_
#define TOOLS_ACCOUNTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardtools {

struct Account {
  std::string name;
  uint32_t uid = 0;
  uint32_t gid = 0;
  std::vector<uint32_t> groups;  // every group the user is in, the primary one too
};

// The account `name` in the texts of a passwd file and a group file;
// nullopt when passwd has no such user.
std::optional<Account> FindAccount(std::string_view name, std::string_view passwd, std::string_view group);

// The account `name` from /etc/passwd and /etc/group. On failure, nullopt
// and `why` says what ("no user bbs in /etc/passwd", or the file that could
// not be read and why).
std::optional<Account> ReadAccount(const std::string& name, std::string& why);

}  // namespace boardtools

#endif  // TOOLS_ACCOUNTS_H_
