// Starting a program in a child process.
#include "doorkit/testing/child_start.h"

#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace doorkit::testing {

pid_t ForkOnPty(int& master) {
  winsize size{kPtyRows, kPtyColumns, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  return pid;
}

void RunInChild(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                const std::vector<std::string>& environment) {
  if (chdir(directory.c_str()) != 0) _exit(126);
  // putenv keeps the pointer instead of copying, so the caller's strings have to live until execv,
  // which passes the changed environment on.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A relative program path is looked up from the new directory, as chdir has already happened.
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited from
  // the parent.
  _exit(127);
}

}  // namespace doorkit::testing
