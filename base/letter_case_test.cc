/*
 * Checks upper-casing against literal code page 437 bytes, and the comparison through a table of
 * name pairs: differing only in case, differing in length, and empty.
 */
#include "base/letter_case.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(LetterCase, UpperCasesLettersAndTheSevenAccentedPairs) {
  EXPECT_EQ(UpperCaseCp437("door.cfg 1-z"), "DOOR.CFG 1-Z");
  EXPECT_EQ(UpperCaseCp437("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  // Other accented letters have no capital the board uses, and stay.
  EXPECT_EQ(UpperCaseCp437("\x85\xA0\x91"), "\x85\xA0\x91");
}

TEST(LetterCase, SameIgnoringCase) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  // The bytes A0 and A1 have no capital here, so names that differ only in them stay different.
  const Case cases[] = {
      {"FAREA.DAT", "farea.dat", true}, {"MWork", "mwORK", true},  {"\x84ND.CFG", "\x8End.cfg", true},
      {"farea.dat", "farea.da", false}, {"a\xA0", "a\xA1", false}, {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace base
