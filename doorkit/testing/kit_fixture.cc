// The kit test fixtures.
#include "doorkit/testing/kit_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "doorkit/door_kit.h"
#include "doorkit/end_hook.h"
#include "doorkit/os/console_io.h"
#include "doorkit/os/platform.h"
#include "doorkit/program.h"
#include "doorkit/session/active_session.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit::testing {

// Gives a test the fake platform and a directory to work in, then puts the system's platform back.
// SetUp drops any session, end hook and pending signal left from before, and only then installs
// the fakes; TearDown drops the test's session while they are still installed. The file helpers go
// to memory or to a scratch directory as on_disk() says.
void KitFixture::SetUp() {
  if (on_disk()) {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    previous_dir_ = previous;
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array.
    char pattern[] = "/tmp/doorkit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  } else {
    dir_ = fake_.files().current_directory();
  }
  DiscardSession();
  SetEndHook({});
  ClearPendingSignal();
  UsePlatform(fake_.platform());
  ProgramName = "Testdoor";
  HelpFileName = "test.hlp";
  ErrorFileName = "test.err";
}

void KitFixture::TearDown() {
  DiscardSession();
  UsePlatform(SystemPlatform());
  if (on_disk()) {
    // The process leaves the scratch directory before removing it, so it is not left standing in a
    // directory that is gone.
    ASSERT_EQ(chdir(previous_dir_.c_str()), 0);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
}

void KitFixture::WriteFile(const std::string& name, const std::string& contents) {
  if (!on_disk()) return fake_.files().WriteFile(name, contents);
  std::ofstream(dir_ + "/" + name, std::ios::binary) << contents;
}

std::string KitFixture::ReadFile(const std::string& name) const {
  if (!on_disk()) return fake_.files().Contents(name);
  // On disk a missing file reads as an empty string; FileExists tells it from an empty one.
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool KitFixture::FileExists(const std::string& name) const {
  if (!on_disk()) return fake_.files().Exists(name);
  struct stat info;
  return stat((dir_ + "/" + name).c_str(), &info) == 0;
}

void KitFixture::MakeDirectory(const std::string& name) {
  if (!on_disk()) return fake_.files().MakeDirectory(name);
  mkdir((dir_ + "/" + name).c_str(), 0755);
}

int KitFixture::Run(const std::function<void()>& body) {
  // What is neither a DoorExit nor a std::exception passes through to the test.
  try {
    body();
    return -1;
  } catch (const DoorExit& exit) {
    return exit.exit_code;
  } catch (const std::exception&) {
    // As the program's entry ends on any other failure.
    return kRunTimeErrorExitCode;
  }
}

void KitFixture::EndSession() { DiscardSession(); }

}  // namespace doorkit::testing
