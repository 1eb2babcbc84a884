// The README's one table of exit codes lists each code of the two doors and
// no other; what each code means for each door is held by the doors' own
// document tests.
#include <gtest/gtest.h>

#include <set>

#include "doorcommon/door_exit_codes.h"
#include "doorcommon/testing/exit_code_documents.h"
#include "wrenfield/wrenfield.h"
#include "wrenmarsh/wrenmarsh.h"

namespace boardtools {
namespace {

using namespace doorcommon::testing;

TEST(ReadmeExitCodes, ListsTheCodesOfBothDoorsAndNoOther) {
  const DocumentExitCodes readme = ReadmeExitCodes(ReadDocument(DOORS_SOURCE_DIR "/README.md"));
  std::set<std::string> listed;
  for (const auto& [label, text] : readme) listed.insert(label);
  std::set<std::string> doors;
  for (const doorcommon::DoorIdentity* door : {&wrenfield::kWrenfield, &wrenmarsh::kWrenmarsh}) {
    for (const doorcommon::ExitCodeRow& row : doorcommon::DoorExitCodes(*door)) {
      std::string label = row.label;
      std::erase(label, ' ');
      doors.insert(label);
    }
  }
  EXPECT_EQ(listed, doors);
}

}  // namespace
}  // namespace boardtools
