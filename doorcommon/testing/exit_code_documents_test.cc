/*
 * Feeds the three readers small samples written in their own formats and checks that they arrive
 * at the same codes and text, then checks the comparison with a table of meanings. The samples are
 * built in memory, so neither the real documents nor ReadDocument take part. The comparison gets
 * hand-made maps, which keeps its results independent of the readers.
 */
#include "doorcommon/testing/exit_code_documents.h"

#include <gtest/gtest.h>

namespace doorcommon::testing {
namespace {

// Each sample puts a code 9 outside the section, which must not be read, and prose or another
// section after the entries.
TEST(ExitCodeDocuments, EachFormatIsReadIntoCodesAndTheirText) {
  struct Case {
    const char* format;
    DocumentExitCodes (*read)(std::string_view);
    std::string text;
  };
  const Case cases[] = {
      {"README", ReadmeExitCodes,
       "## Files\n\n| Code | Meaning |\n|---|---|\n| 9 | not this section |\n\n"
       "## Exit codes\n\n| Code | Meaning |\n|---|---|\n| 0 | Normal end |\n"
       "| 3 | kit: time limit; Door: `main.ans` missing |\n| 128 + n | forced   end |\n\nProse.\n"},
      {"manual page", ManPageExitCodes,
       ".SH FILES\n.TP\n.B 9\nnot this section\n.SH \"EXIT STATUS\"\n.TP\n.B 0\nNormal end\n.TP\n.B 3\n"
       "Kit: time limit; Door:\n.BR main.ans \" missing\"\n.TP\n.BI 128+ n\nForced \\fIend\\fP\n.PP\n"
       "Where a status has two meanings\n.SH EXAMPLES\n"},
      {"help file", HelpFileExitCodes,
       "Files\r\n  9   not this section\r\nExit codes\r\n  0        normal end\r\n  Door errors:\r\n"
       "  3        door: main.ans\r\n           missing\r\n  Kit errors:\r\n  3        kit: time limit\r\n"
       "  128 + n  forced end\r\n  Codes 3 and 4 have two meanings.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const DocumentExitCodes codes = c.read(c.text);
    // Three codes, although the help sample lists 3 twice: both entries must land under one key.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes.at("0"), "normal end");
    EXPECT_NE(codes.at("3").find("time limit"), std::string::npos) << codes.at("3");
    EXPECT_NE(codes.at("3").find("main.ans missing"), std::string::npos) << codes.at("3");
    EXPECT_EQ(codes.at("128+n"), "forced end");
  }
}

TEST(ExitCodeDocuments, DriftIsNamed) {
  const std::vector<ExitCodeRow> table = {
      {0, "0", {{"normal end", false}}},
      {3, "3", {{"time limit", true}, {"main.ans missing", false}}},
  };
  struct Case {
    DocumentExitCodes document;
    bool codes_exactly;
    std::vector<std::string> drift;
  };
  // The last two documents both carry a code 4 the table lacks; only the flag decides whether it
  // is reported.
  const Case cases[] = {
      {{{"0", "normal end"}, {"3", "kit: time limit; main.ans missing, in short"}}, true, {}},
      {{{"0", "normal end"}}, true, {"code 3 is not listed"}},
      {{{"0", "normal end"}, {"3", "time limit"}}, true, {"code 3 does not say \"main.ans missing\": time limit"}},
      {{{"0", "normal end"}, {"3", "time limit, main.ans missing"}, {"4", "gone"}},
       true,
       {"code 4 is no code of the door: gone"}},
      {{{"0", "normal end"}, {"3", "time limit, main.ans missing"}, {"4", "another door's"}}, false, {}},
  };
  // Whole lists are compared, so the wording, number and order of the lines all count.
  for (const Case& c : cases) EXPECT_EQ(ExitCodeDrift(table, c.document, c.codes_exactly), c.drift);
}

}  // namespace
}  // namespace doorcommon::testing
