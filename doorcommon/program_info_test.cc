/*
 * Checks which command lines count as a question about the program, and how the version line is
 * laid out. A table pairs argument lists with the expected request, and one test passes each row
 * to InfoRequestOf, which only classifies and prints nothing. The other test fills a ProgramInfo
 * by hand and takes the version from ProgramVersion(), so it need not change with the version.
 */
#include "doorcommon/program_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace doorcommon {
namespace {

struct RequestCase {
  // Laid out as main receives it, with the program's name first, but without a closing null
  // pointer, as InfoRequestOf goes by the count.
  std::vector<const char*> argv;
  bool short_help;
  std::optional<InfoRequest> request;
};

const RequestCase kRequests[] = {
    {{"wrnfd", "--help"}, false, InfoRequest::kHelp},
    {{"wrnfd", "--HELP"}, false, InfoRequest::kHelp},
    {{"wrnfd", "--version"}, false, InfoRequest::kVersion},
    {{"wrnfd", "--Version"}, false, InfoRequest::kVersion},
    {{"wrnboard", "-h"}, true, InfoRequest::kHelp},
    // Everything else is the program's own command line.
    {{"wrnfd", "-h"}, false, std::nullopt},  // the doors take only the long words
    {{"wrnfd", "-H"}, true, std::nullopt},
    {{"wrnfd"}, false, std::nullopt},
    {{"wrnfd", "DOOR.CFG"}, false, std::nullopt},
    {{"wrnfd", "--help", "DOOR.CFG"}, false, std::nullopt},
    {{"wrnfd", "DOOR.CFG", "--version"}, false, std::nullopt},
    {{"wrnfd", "help"}, false, std::nullopt},
    {{"wrnfd", "?"}, false, std::nullopt},
    {{"wrnfd", "--helpme"}, false, std::nullopt},
};

TEST(ProgramInfo, OnlyALoneHelpOrVersionWordIsAQuestion) {
  for (const RequestCase& c : kRequests) {
    // The row with the program's name alone has no second element to show.
    SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "(none)");
    EXPECT_EQ(InfoRequestOf(static_cast<int>(c.argv.size()), c.argv.data(), c.short_help), c.request);
  }
}

TEST(ProgramInfo, VersionTextNamesTheProgramAndTheVersion) {
  const ProgramInfo program = {"wrnms", "Wrenmarsh, the apply-preferences door", "Usage: wrnms\n"};
  EXPECT_EQ(VersionText(program),
            "wrnms (Wrenmarsh, the apply-preferences door) " + std::string(ProgramVersion()) + "\n");
}

}  // namespace
}  // namespace doorcommon
