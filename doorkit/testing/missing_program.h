// A test that calls a program the machine lacks: a skip on a developer's
// machine, with the reason, but a failure under CI (the CI variable, which
// .ci/run sets), since CI installs every program a test calls and a skip
// there would pass what was never tested. What the machine cannot give
// (root, namespaces, a ptrace that works) stays a plain GTEST_SKIP.
#ifndef DOORKIT_TESTING_MISSING_PROGRAM_H_
#define DOORKIT_TESTING_MISSING_PROGRAM_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace doorkit::testing {

inline bool UnderCi() { return std::getenv("CI") != nullptr; }

// Whether `program` is found on the PATH.
inline bool ProgramInstalled(const std::string& program) {
  return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace doorkit::testing

// Ends the test for a missing program: skipped with `reason`, or failed
// under CI. A macro, as GTEST_SKIP and FAIL return from the test itself.
#define DOORS_SKIP_FOR_MISSING_PROGRAM(reason)                              \
  do {                                                                      \
    if (::doorkit::testing::UnderCi()) FAIL() << (reason) << " (under CI)"; \
    GTEST_SKIP() << (reason);                                               \
  } while (false)

#endif  // DOORKIT_TESTING_MISSING_PROGRAM_H_
