// Exit codes that more than one layer hands to the board. The kit's own fatal
// errors are named in doorkit/kit_errors.h and the doors' errors where they
// are raised; this is the one code that both the kit and the data-file
// library end a program with.
#ifndef BASE_EXIT_CODES_H_
#define BASE_EXIT_CODES_H_

namespace base {

// A run-time error outside the kit: a board data file that could not be
// opened, read or written, or a door file that exists but cannot be read.
// It lies outside every code the kit and the doors use.
inline constexpr int kRunTimeErrorExitCode = 20;

}  // namespace base

#endif  // BASE_EXIT_CODES_H_
