// The named PC colours: their numbers, the attributes they make, and the
// same attribute as ColorAttr gives for the numbers.
#include "doorkit/colours.h"

#include <gtest/gtest.h>

#include "doorkit/door_kit.h"
#include "doorkit/screen/pc_colours.h"

namespace doorkit {
namespace {

TEST(ColoursTest, TheSixteenInThePcOrder) {
  const PcColour order[] = {kBlack,    kBlue,         kGreen,    kCyan,      kRed,        kMagenta,
                            kBrown,    kLightGrey,    kDarkGrey, kLightBlue, kLightGreen, kLightCyan,
                            kLightRed, kLightMagenta, kYellow,   kWhite};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(order[i], i);
}

TEST(ColoursTest, AttributesAsPrintTextTakesThem) {
  struct Case {
    int attribute;
    int expected;
    const char* sgr;
  };
  const Case cases[] = {
      {Attribute(kYellow), 14, "\x1b[0;1;33;40m"},
      {Attribute(kWhite, kBlue), 31, "\x1b[0;1;37;44m"},
      {Attribute(kLightGrey, kBlack), 7, "\x1b[0;37;40m"},
      {Attribute(kRed) | kBlink, 132, "\x1b[0;5;31;40m"},
      // A bright background is taken as its dark half, as the PC shows it.
      {Attribute(kBlack, kLightCyan), 48, "\x1b[0;30;46m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.attribute, c.expected);
    EXPECT_EQ(SgrForAttribute(c.attribute), c.sgr) << c.expected;
  }
  EXPECT_EQ(Attribute(kWhite, kBlue), ColorAttr(15, 1));
}

}  // namespace
}  // namespace doorkit
