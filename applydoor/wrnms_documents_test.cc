// The documents that list Wrenmarsh's exit codes agree with its table: the
// README, its manual page and its help file.
#include <gtest/gtest.h>

#include "applydoor/wrenmarsh.h"
#include "doorcommon/testing/exit_code_documents.h"

namespace applydoor {
namespace {

TEST(WrnmsDocuments, ListTheExitCodesOfTheDoorsTable) {
  for (const std::string& drift : doorcommon::testing::DoorDocumentsDrift(kWrenmarsh, DOORS_SOURCE_DIR)) {
    ADD_FAILURE() << drift;
  }
}

}  // namespace
}  // namespace applydoor
