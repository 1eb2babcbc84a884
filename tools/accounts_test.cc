// Accounts read from passwd and group texts.
#include "tools/accounts.h"

#include <gtest/gtest.h>

namespace boardtools {
namespace {

// The broken line has a uid that is no number, and the last line has no line end.
constexpr std::string_view kPasswd =
    "root:x:0:0:root:/root:/bin/bash\n"
    "bbs:x:1001:1001:Board:/bbs:/bin/sh\n"
    "broken:x:abc:1:::\n"
    "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin";
// The bbs line lists no members, so 1001 in the expected groups can only come from passwd. In the
// other lists bbs stands once first and once last, which tries both ends of the member search.
constexpr std::string_view kGroup =
    "root:x:0:\n"
    "dialout:x:20:bbs,sam\n"
    "bbs:x:1001:\n"
    "staff:x:50:sam\n"
    "doors:x:600:sam,bbs\n";

TEST(Accounts, FindsTheUserAndEveryGroupTheyAreIn) {
  struct Case {
    const char* name;
    std::optional<uint32_t> uid;
    std::vector<uint32_t> groups;
  };
  const Case cases[] = {
      {"bbs", 1001, {1001, 20, 600}},
      {"nobody", 65534, {65534}},  // the last line, without a line end
      {"root", 0, {0}},
      {"sam", std::nullopt, {}},  // in groups only: no account
      {"broken", std::nullopt, {}},
      {"bb", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Account> account = FindAccount(c.name, kPasswd, kGroup);
    ASSERT_EQ(account.has_value(), c.uid.has_value());
    // The assertion above has settled that both sides agree, so a name without an account has
    // nothing more to compare.
    if (!account) continue;
    EXPECT_EQ(account->uid, *c.uid);
    // The order counts too: primary group first, then the order of the group file.
    EXPECT_EQ(account->groups, c.groups);
  }
}

}  // namespace
}  // namespace boardtools
