// The documents that list Wrenfield's exit codes agree with its table: the
// README, its manual page and its help file.
#include <gtest/gtest.h>

#include "doorcommon/testing/exit_code_documents.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield {
namespace {

TEST(WrnfdDocuments, ListTheExitCodesOfTheDoorsTable) {
  for (const std::string& drift : doorcommon::testing::DoorDocumentsDrift(kWrenfield, DOORS_SOURCE_DIR)) {
    ADD_FAILURE() << drift;
  }
}

}  // namespace
}  // namespace wrenfield
