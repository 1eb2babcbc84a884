// The forced end's line: formed by the signal handler without the C
// library's time functions, and appended to the error file it was given;
// and the forced end itself, in a program stuck outside the kit's waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "doorkit/os/console_io.h"

namespace doorkit {
namespace {

TEST(ForcedEndLine, DateAndTimeWithoutTheLibrary) {
  struct Case {
    int signal_number;
    int64_t local_seconds;
    const char* line;
  };
  // Each exit code is 128 plus the signal number, 143 for SIGTERM's 15. The times probe the
  // calendar arithmetic: the last second of a January, the leap day of 2000 (a century year
  // divisible by 400), the epoch itself, and -2, which has to round down to day -1 and second
  // 86398, giving 23:59:58 on 12-31-1969.
  const Case cases[] = {
      {SIGTERM, 823132799,
       "Forced end - SIGTERM received again while the door was ending; exit code 143. 01-31-1996 23:59:59\r\n"},
      {SIGHUP, 951825600,
       "Forced end - SIGHUP received again while the door was ending; exit code 129. 02-29-2000 12:00:00\r\n"},
      {SIGINT, 0,
       "Forced end - SIGINT received again while the door was ending; exit code 130. 01-01-1970 00:00:00\r\n"},
      {SIGQUIT, 1797926709,
       "Forced end - SIGQUIT received again while the door was ending; exit code 131. 12-22-2026 08:05:09\r\n"},
      {SIGTERM, -2,
       "Forced end - SIGTERM received again while the door was ending; exit code 143. 12-31-1969 23:59:58\r\n"},
  };
  for (const Case& c : cases) {
    char text[256];
    const size_t length = FormatForcedEndLine(text, sizeof text, c.signal_number, c.local_seconds);
    EXPECT_EQ(std::string(text, length), c.line) << c.local_seconds;
  }
  char small[16];
  EXPECT_EQ(FormatForcedEndLine(small, sizeof small, SIGTERM, 0), 15u);
  // A buffer that is too small gets a cut line: 15 characters and a terminating zero, which this
  // comparison relies on to find the end.
  EXPECT_EQ(std::string(small), "Forced end - SI");
}

class ForcedEndFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/forced-end-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // The path is cleared first, as it outlives the test and would name a directory that is about to
  // go.
  void TearDown() override {
    LogForcedEndTo("");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // Binary mode keeps CR LF as written; a file that is missing reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }
  std::string dir_;
};

TEST_F(ForcedEndFileTest, OneLineAppendedToTheErrorFile) {
  std::ofstream(dir_ + "/door.err", std::ios::binary) << "earlier line\r\n";
  LogForcedEndTo(dir_ + "/door.err");
  WriteForcedEndLine(SIGTERM);
  const std::string log = Read("door.err");
  EXPECT_TRUE(
      log.starts_with("earlier line\r\nForced end - SIGTERM received again while the door was ending; "
                      "exit code 143. "))
      << log;
  EXPECT_TRUE(log.ends_with("\r\n"));
  // The time of writing is not known here, so the date pattern only supplies its width; an equal
  // size shows that exactly one line was added.
  EXPECT_EQ(log.size(), std::string("earlier line\r\n").size() +
                            std::string("Forced end - SIGTERM received again while the door was ending; exit code "
                                        "143. MM-DD-YYYY HH:MM:SS\r\n")
                                .size());
}

TEST_F(ForcedEndFileTest, MissingErrorFileIsCreatedAndNoPathWritesNothing) {
  LogForcedEndTo(dir_ + "/new.err");
  WriteForcedEndLine(SIGHUP);
  EXPECT_TRUE(Read("new.err").starts_with("Forced end - SIGHUP")) << Read("new.err");

  LogForcedEndTo("");
  WriteForcedEndLine(SIGHUP);  // nothing to write to, and no crash
  // Opening may create the file but not the directory above it, so nothing appears.
  LogForcedEndTo(dir_ + "/gone/door.err");
  WriteForcedEndLine(SIGHUP);
  EXPECT_FALSE(Exists("gone"));
}

// A signal that comes while the forced end's path is being replaced sees a
// whole path, the old or the new, never part of each: a timer interrupts a
// loop that switches between two long paths, and its handler compares what
// it sees with both.
const char* g_path_a = nullptr;
const char* g_path_b = nullptr;
volatile sig_atomic_t g_seen = 0;
volatile sig_atomic_t g_torn = 0;

bool SameText(const char* x, const char* y) {
  while (*x != '\0' && *x == *y) ++x, ++y;
  return *x == *y;
}

void LookAtThePath(int) {
  const char* now = ForcedEndPathForHandler();
  g_seen = g_seen + 1;
  if (!SameText(now, g_path_a) && !SameText(now, g_path_b)) g_torn = 1;
}

TEST(ForcedEndPath, AHandlerNeverSeesAPathHalfReplaced) {
  const std::string a = "/door/" + std::string(3000, 'a') + "/wrnfd.err";
  const std::string b = "/board/" + std::string(2000, 'b') + "/WRNFD.ERR";
  g_path_a = a.c_str();
  g_path_b = b.c_str();
  LogForcedEndLater(a);
  struct sigaction action {};
  action.sa_handler = LookAtThePath;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPROF, &action, &before), 0);
  const itimerval often{{0, 1000}, {0, 1000}};  // every millisecond of CPU time, or the next tick
  ASSERT_EQ(setitimer(ITIMER_PROF, &often, nullptr), 0);
  // Until the timer has come 50 times (a tick or so each), or a tear is seen.
  for (int round = 0; round < 20000000 && g_seen < 50 && g_torn == 0; ++round) {
    LogForcedEndLater(round % 2 == 0 ? b : a);
  }
  const itimerval stop{};
  setitimer(ITIMER_PROF, &stop, nullptr);
  sigaction(SIGPROF, &before, nullptr);
  LogForcedEndLater("");
  EXPECT_GT(g_seen, 0);
  EXPECT_EQ(g_torn, 0) << "a handler saw a path made of two";
}

// A program stuck outside the kit's waits (here in pause(), which the first
// signal only interrupts), signalled again after the two seconds, ends at
// once with 128 + n: its terminal put back and one line in its error file.
TEST_F(ForcedEndFileTest, SecondSignalEndsAStuckProgram) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // The parent holds the terminal open itself, so its settings can still be read after the child
  // is gone.
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const std::string log = dir_ + "/door.err";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RawTerminal raw;
    // The loop below never ends, so raw's destructor never runs; only the forced end can put the
    // terminal back.
    raw.Enter(terminal);
    LogForcedEndTo(log);
    InstallSignalHandlers();
    for (;;) pause();
  }
  // Time for the child to install its handlers: before that, SIGTERM would kill it outright and
  // WIFEXITED would be false.
  usleep(300 * 1000);
  kill(child, SIGTERM);
  usleep(2500 * 1000);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_TRUE(Read("door.err")
                  .starts_with("Forced end - SIGTERM received again while the door was ending; "
                               "exit code 143. "))
      << Read("door.err");
  termios settings{};
  ASSERT_EQ(tcgetattr(terminal, &settings), 0);
  // Raw mode turns both flags off, so finding them on shows that the settings were restored.
  EXPECT_TRUE((settings.c_lflag & ICANON) && (settings.c_lflag & ECHO));
  close(terminal);
  close(master);
}

}  // namespace
}  // namespace doorkit
