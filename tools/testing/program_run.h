// Test support: runs a real program through the shell, as a sysop types it,
// and gives back its exit code and standard output.
#ifndef TOOLS_TESTING_PROGRAM_RUN_H_
#define TOOLS_TESTING_PROGRAM_RUN_H_

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace boardtools::testing {

struct ProgramRun {
  int exit_code = -1;  // -1 when the program did not exit by itself
  std::string out;
};

inline ProgramRun RunShellCommand(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) run.out.append(chunk, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

// The last line of a program's output, without its line end.
inline std::string LastLine(const std::string& out) {
  std::string text = out;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace boardtools::testing

#endif  // TOOLS_TESTING_PROGRAM_RUN_H_
