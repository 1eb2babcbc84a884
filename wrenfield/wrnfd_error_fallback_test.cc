// The real wrnfd run as a user who may not write its door directory (as a
// board's user meets a directory root unpacked): the entry its error file
// cannot take is on standard error instead. The system log's side is held
// in-process (wrenfield_test.cc), where a fake log can be read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "doorcommon/door_files.h"
#include "doorcommon/testing/sample_installation.h"

namespace {

class WrnfdErrorFallbackTest : public doorcommon::testing::SampleInstallationTest {};

// A command that runs the rest of its line as the user nobody, or "" when
// this system cannot (not root, no nobody, no tool to drop to it).
std::string AsNobody() {
  if (getuid() != 0 || std::system("id -u nobody >/dev/null 2>&1") != 0) return "";
  if (std::system("command -v setpriv >/dev/null 2>&1") == 0) {
    return "setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all ";
  }
  if (std::system("command -v runuser >/dev/null 2>&1") == 0) return "runuser -u nobody -- ";
  return "";
}

TEST_F(WrnfdErrorFallbackTest, AnUnwritableDoorDirectoryLeavesTheEntryOnStandardError) {
  const std::string as_nobody = AsNobody();
  if (as_nobody.empty()) GTEST_SKIP() << "needs root, a user nobody and setpriv or runuser to run wrnfd as nobody";
  // nobody may read everything on the way and in the door's directory, and
  // write nothing there.
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  std::filesystem::remove(DoorDir() + "/" + std::string(doorcommon::kMainScreen.ansi));
  const std::string command = "cd '" + DoorDir() + "' && " + as_nobody +
                              "'" DOORS_BIN_DIR "/wrnfd' NONE </dev/null >'" + root_ + "/out' 2>'" + root_ + "/err'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(std::filesystem::exists(DoorDir() + "/wrnfd.err"));
  const std::string err = Read("err");
  EXPECT_NE(err.find("Wrenfield: cannot append to wrnfd.err: Permission denied; it was to hold:\n"), std::string::npos)
      << err;
  EXPECT_NE(err.find("Wrenfield:   Error 3 - file 'MAIN.ANS' is missing. "), std::string::npos) << err;
  EXPECT_NE(err.find("Wrenfield:         * Looked for " + DoorDir() + "/main.ans in any letter case"),
            std::string::npos)
      << err;
}

}  // namespace
