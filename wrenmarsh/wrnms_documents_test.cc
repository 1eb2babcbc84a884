// The documents that list Wrenmarsh's exit codes agree with its table: the
// README, its manual page and its help file.
#include <gtest/gtest.h>

#include "doorcommon/testing/exit_code_documents.h"
#include "wrenmarsh/wrenmarsh.h"

namespace wrenmarsh {
namespace {

TEST(WrnmsDocuments, ListTheExitCodesOfTheDoorsTable) {
  for (const std::string& drift : doorcommon::testing::DoorDocumentsDrift(kWrenmarsh, DOORS_SOURCE_DIR)) {
    ADD_FAILURE() << drift;
  }
}

}  // namespace
}  // namespace wrenmarsh
