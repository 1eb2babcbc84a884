// The bounded edit distance against the plain full table, on every pair of
// short names over a few letters and on the keys with their usual slips.
#include "doorkit/kit/edit_distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doorkit/config_lint.h"
#include "doorkit/door_config.h"

namespace doorkit {
namespace {

// The definition: the whole table of steps between every pair of fronts.
size_t FullEditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

void ExpectSameAsFullTable(std::string_view a, std::string_view b, size_t most_bound) {
  const size_t full = FullEditDistance(a, b);
  for (size_t bound = 0; bound <= most_bound; ++bound) {
    ASSERT_EQ(EditDistanceWithin(a, b, bound), std::min(full, bound + 1))
        << "\"" << a << "\" \"" << b << "\" within " << bound;
  }
}

// Every name of up to `length` letters from `letters`.
std::vector<std::string> AllNames(std::string_view letters, size_t length) {
  std::vector<std::string> names = {""};
  for (size_t from = 0; from < names.size(); ++from) {
    if (names[from].size() == length) continue;
    for (char letter : letters) names.push_back(names[from] + letter);
  }
  return names;
}

TEST(EditDistanceWithin, EqualsTheFullTableOnEveryPairOfShortNames) {
  // Three letters make every swap, repeat and substitution; up to five of
  // them, every pair, every bound up to 6 (past the stack rows' 4 too).
  const std::vector<std::string> names = AllNames("ABC", 5);
  for (const std::string& a : names) {
    for (const std::string& b : names) ExpectSameAsFullTable(a, b, 6);
  }
}

TEST(EditDistanceWithin, EqualsTheFullTableOnTheKeysAndTheirSlips) {
  std::vector<std::string> keys;
  for (std::string_view text : KitKeyTexts()) keys.emplace_back(text.substr(0, text.find('=')));
  // A door's own keys, as a door hands them to the kit.
  for (std::string_view key : {"MAINNODE", "THISNODE"}) keys.emplace_back(key);

  std::vector<std::string> names = {"",
                                    "=",
                                    "A",
                                    "LOGFILE",
                                    "NODE",
                                    "OLDMAINNODE",
                                    "MAINNODEMAINNODE",
                                    std::string(300, 'M'),
                                    "DOORFILE DOORFILE",
                                    "\xE9TAT"};
  for (const std::string& key : keys) {
    names.push_back(key);
    for (size_t i = 0; i < key.size(); ++i) {
      std::string dropped = key;
      names.push_back(dropped.erase(i, 1));
      std::string changed = key;
      changed[i] = changed[i] == 'X' ? 'Y' : 'X';
      names.push_back(changed);
      std::string added = key;
      names.push_back(added.insert(i, 1, key[i]));
      if (i + 1 < key.size()) {
        std::string swapped = key;
        std::swap(swapped[i], swapped[i + 1]);
        names.push_back(swapped);
        std::string twice = swapped;
        names.push_back(twice.erase(i, 1).insert(0, "Z"));
      }
    }
    names.push_back(key + key);
    names.push_back(std::string(key.rbegin(), key.rend()));
  }
  for (const std::string& key : keys) {
    for (const std::string& name : names) {
      ExpectSameAsFullTable(name, key, 3);
      ExpectSameAsFullTable(key, name, 3);
    }
  }
}

TEST(EditDistanceWithin, LengthsTooFarApartAreOverTheBoundAtOnce) {
  EXPECT_EQ(EditDistanceWithin("DOORFILE", "DOORFILEXYZ", 2), 3u);
  EXPECT_EQ(EditDistanceWithin(std::string(4096, 'A'), "IRQ", 1), 2u);
  EXPECT_EQ(EditDistanceWithin("", "", 0), 0u);
  EXPECT_EQ(EditDistanceWithin("DOORFLIE", "DOORFILE", 2), 1u);
  EXPECT_EQ(EditDistanceWithin("ABCD", "DCBA", 100), FullEditDistance("ABCD", "DCBA"));
}

}  // namespace
}  // namespace doorkit
