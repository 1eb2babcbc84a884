// The kit's table of its fatal errors: every error once, in number order,
// each with a meaning to print.
#include "doorkit/kit_errors.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(KitErrors, TheMeaningsTableHoldsEachErrorOnceInNumberOrder) {
  int previous = 0;
  for (const KitErrorMeaning& entry : kKitErrorMeanings) {
    SCOPED_TRACE(ExitCodeOf(entry.error));
    EXPECT_GT(ExitCodeOf(entry.error), previous);
    EXPECT_FALSE(entry.meaning.empty());
    previous = ExitCodeOf(entry.error);
  }
  EXPECT_EQ(std::size(kKitErrorMeanings), 8u);
  EXPECT_EQ(ExitCodeOf(KitError::kCarrierLost), 7);
}

}  // namespace
}  // namespace doorkit
