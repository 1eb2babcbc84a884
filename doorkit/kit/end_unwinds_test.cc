// The unwinding end in a real process on a pseudo-terminal, as a board runs
// a door: a caller who hangs up ends the door with 7, and before that exit
// code is given the door's end hook has run and its std::ofstream, never
// flushed by the door, has been flushed by its destructor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/end_hook.h"
#include "doorkit/os/platform.h"
#include "doorkit/program.h"
#include "doorkit/testing/child_start.h"
#include "doorkit/testing/drop_files.h"

namespace doorkit {
namespace {

std::string ReadFileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The door in the child: a game log kept open the whole session.
[[noreturn]] void RunGameDoor(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  UsePlatform(SystemPlatform());
  ProgramName = "Game";
  ErrorFileName = "game.err";
  const int code = RunProgram([] {
    std::ofstream log("game.log", std::ios::binary);
    log << "started\n";
    SetEndHook([&log](const SessionEnd& end) { log << "saved at " << EndReasonName(end.reason) << "\n"; });
    DoorInit("DOOR.CFG");
    log << "playing\n";
    PrintText(7, 1, "Ready.");
    for (;;) GetKey();
  });
  // The exit code comes only after the unwinding: the log is complete now.
  _exit(code);
}

TEST(EndUnwindsOnAPty, HangUpFlushesTheDoorsStreamAndRunsItsHook) {
  char pattern[] = "/tmp/end-unwinds-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::ofstream(dir + "/DOOR.CFG", std::ios::binary) << "BBSNAME=Wren Valley\r\nDOORFILE=" << dir << "/DOOR.SYS\r\n";
  std::ofstream(dir + "/DOOR.SYS", std::ios::binary)
      << testing::TextDropFile(52, {{1, "COM1:"}, {4, "2"}, {10, "Pat Quill"}, {19, "30"}, {20, "GR"}});

  int master = -1;
  const pid_t pid = testing::ForkOnPty(master);
  ASSERT_GE(pid, 0);
  if (pid == 0) RunGameDoor(dir);

  std::string seen;
  for (int round = 0; round < 200 && seen.find("Ready.") == std::string::npos; ++round) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_NE(seen.find("Ready."), std::string::npos) << seen;
  close(master);  // the caller drops

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(ReadFileAt(dir + "/game.log"), "started\nplaying\nsaved at hang-up\n");
  const std::string errors = ReadFileAt(dir + "/game.err");
  // The hang-up is seen in the key wait or in the output before it.
  EXPECT_TRUE(errors.starts_with("Error # 7 occured within the ")) << errors;
  EXPECT_NE(errors.find("\r\n      * Carrier lost: "), std::string::npos) << errors;
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace doorkit
