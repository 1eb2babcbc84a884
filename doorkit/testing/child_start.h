// Test support: starting a real program in a child process, as the runners
// that give it a pseudo-terminal, pipes or a socket all do — the terminal
// they fork it on, and the last steps in the child before the program runs.
#ifndef DOORKIT_TESTING_CHILD_START_H_
#define DOORKIT_TESTING_CHILD_START_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace doorkit::testing {

// The size of the terminal a program is started on: a caller's 80 x 25.
inline constexpr int kPtyRows = 25;
inline constexpr int kPtyColumns = 80;

// Forks with a new pseudo-terminal of kPtyRows x kPtyColumns as the child's
// standard input, output and error; the parent gets the master side in
// `master`. Returns as fork does; throws when no terminal can be had.
pid_t ForkOnPty(int& master);

// In a child just forked: enters `directory`, adds the `environment` entries
// (NAME=value) and becomes `program` run with `args`. Never returns: the
// child ends with 126 when it cannot enter the directory, with 127 when the
// program cannot be run.
[[noreturn]] void RunInChild(const std::string& program, const std::vector<std::string>& args,
                             const std::string& directory, const std::vector<std::string>& environment);

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_CHILD_START_H_
