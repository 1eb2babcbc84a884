// Running a program on a pseudo-terminal.
#include "doorkit/testing/pty_runner.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace doorkit::testing {

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& args,
                       const std::string& directory, const std::vector<std::string>& environment) {
  winsize size{25, 80, 0, 0};
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

PtyProcess::~PtyProcess() {
  if (exit_code_ < 0 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProcess::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(master_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void PtyProcess::ReadAvailable(int timeout_ms) {
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, static_cast<size_t>(got));
}

bool PtyProcess::WaitFor(const std::string& text, int timeout_ms, size_t from) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (output_.size() < from || output_.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadAvailable(50);
  }
  return true;
}

int PtyProcess::WaitForExit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (exit_code_ < 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    ReadAvailable(20);
  }
  for (int i = 0; i < 5; ++i) ReadAvailable(5);
  return exit_code_;
}

void PtyProcess::Signal(int signal_number) { kill(pid_, signal_number); }

termios PtyProcess::TerminalSettings() const {
  termios settings{};
  tcgetattr(master_, &settings);
  return settings;
}

}  // namespace doorkit::testing
