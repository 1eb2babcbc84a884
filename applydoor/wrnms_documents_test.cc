// The documents that list Wrenmarsh's exit codes agree with its table: the
// README, its manual page and its help file.
#include <gtest/gtest.h>

#include "applydoor/wrenmarsh.h"
#include "doorcommon/door_exit_codes.h"
#include "doorcommon/testing/exit_code_documents.h"

namespace applydoor {
namespace {

using namespace doorcommon::testing;

struct DocumentCase {
  const char* file;
  DocumentExitCodes (*read)(std::string_view);
  bool codes_exactly;  // the README lists both doors' codes
};

const DocumentCase kDocuments[] = {
    {"README.md", ReadmeExitCodes, false},
    {"man/wrnms.1", ManPageExitCodes, true},
    {"examples/door/wrnms.hlp", HelpFileExitCodes, true},
};

TEST(WrnfdDocuments, ListTheExitCodesOfTheDoorsTable) {
  for (const DocumentCase& c : kDocuments) {
    SCOPED_TRACE(c.file);
    const std::string text = ReadDocument(std::string(DOORS_SOURCE_DIR "/") + c.file);
    ASSERT_FALSE(text.empty());
    for (const std::string& drift :
         ExitCodeDrift(doorcommon::DoorExitCodes(kWrenmarsh), c.read(text), c.codes_exactly)) {
      ADD_FAILURE() << drift;
    }
  }
}

}  // namespace
}  // namespace applydoor
