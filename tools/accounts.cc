// Accounts from the system's account files.
#include "tools/accounts.h"

#include <algorithm>
#include <charconv>

#include "boarddata/file_io.h"
#include "doorkit/file_names.h"

namespace boardtools {
namespace {

// The colon-separated fields of one line.
std::vector<std::string_view> Fields(std::string_view line) {
  // The views point into the line's own text, so they must not outlive it. Even an empty line
  // gives one field, and "a::b" gives "a", "" and "b", so empty fields keep their place and later
  // ones keep their index.
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (;;) {
    const size_t colon = line.find(':', from);
    fields.push_back(line.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
    if (colon == std::string_view::npos) return fields;
    from = colon + 1;
  }
}

// The whole text must be one decimal uint32_t. from_chars skips no blanks and takes no sign here,
// and the end check refuses a tail, so "", "20x" and "4294967296" all give nullopt.
std::optional<uint32_t> Number(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Each line of the text, without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // A last line without '\n' is still passed on, and a closing '\n' adds no extra empty line,
  // because the loop ends once from reaches the size.
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    each(text.substr(from, end - from));
    from = end + 1;
  }
}

}  // namespace

// Passwd is read first because the group pass only adds to an account already found. The primary
// group opens the list, since its group line need not name the user.
std::optional<Account> FindAccount(std::string_view name, std::string_view passwd, std::string_view group) {
  std::optional<Account> account;
  // name:password:uid:gid:...
  ForEachLine(passwd, [&](std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    // The callback cannot stop the walk, so once an account is found the remaining lines are
    // skipped: the first usable one wins.
    if (account || fields.size() < 4 || fields[0] != name) return;
    const std::optional<uint32_t> uid = Number(fields[2]);
    const std::optional<uint32_t> gid = Number(fields[3]);
    // A line with a bad uid or gid is passed over, so a later line for the same name can still
    // match.
    if (!uid || !gid) return;
    account = Account{std::string(name), *uid, *gid, {*gid}};
  });
  if (!account) return std::nullopt;
  // group:password:gid:member,member,...
  ForEachLine(group, [&](std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 4) return;
    const std::optional<uint32_t> gid = Number(fields[2]);
    if (!gid) return;
    std::string_view members = fields[3];
    bool member = false;
    size_t from = 0;
    // Whole names are compared, so "bb" does not match "bbs". For "sam,bbs", from goes 0, 4, then
    // 8, which is past the size of 7 and ends the loop.
    while (!member && from <= members.size()) {
      size_t comma = members.find(',', from);
      if (comma == std::string_view::npos) comma = members.size();
      member = members.substr(from, comma - from) == name;
      from = comma + 1;
    }
    // The primary group may list the user as well, and two lines may share a gid; each gid is kept
    // once.
    if (member && std::find(account->groups.begin(), account->groups.end(), *gid) == account->groups.end()) {
      account->groups.push_back(*gid);
    }
  });
  return account;
}

std::optional<Account> ReadAccount(const std::string& name, std::string& why) {
  std::string passwd;
  std::string group;
  // A file that cannot be read ends the call at once, so it is never reported as a missing user.
  for (auto [path, text] : {std::pair<const char*, std::string*>{"/etc/passwd", &passwd}, {"/etc/group", &group}}) {
    if (const int error = doorkit::ReadWholeFile(path, *text)) {
      why = std::string("cannot read ") + path + ": " + boarddata::file_io::ErrorText(error);
      return std::nullopt;
    }
  }
  std::optional<Account> account = FindAccount(name, passwd, group);
  if (!account) why = "no user " + name + " in /etc/passwd";
  return account;
}

}  // namespace boardtools
