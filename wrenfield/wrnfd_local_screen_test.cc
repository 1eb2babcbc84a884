// The real wrnfd's local screen in a terminal emulator (tmux), as the sysop
// sees it: the status line below the 25-row screen on a terminal with room
// for it, and none on an 80 x 25 one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/missing_program.h"

namespace {

class WrnfdLocalScreenTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  void SetUp() override {
    if (!doorkit::testing::ProgramInstalled("tmux")) {
      DOORS_SKIP_FOR_MISSING_PROGRAM("tmux is missing: apt-get install tmux");
    }
    SampleInstallationTest::SetUp();
  }

  void TearDown() override {
    Tmux("kill-server");
    SampleInstallationTest::TearDown();
  }

  // Starts `wrnfd NONE` in the door's directory on a tmux terminal of
  // columns x rows, on a tmux server of this test's own.
  void StartDoor(int columns, int rows) {
    const std::string command = "env LANG=C.UTF-8 '" + std::string(DOORS_BIN_DIR) + "/wrnfd' NONE";
    ASSERT_EQ(Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c '" +
                   DoorDir() + "' \"" + command + "\""),
              0);
  }

  int Tmux(const std::string& arguments) const {
    return std::system(("tmux -L " + server_ + " " + arguments + " >/dev/null 2>&1").c_str());
  }

  // The terminal's rows as they stand.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    FILE* pane = popen(("tmux -L " + server_ + " capture-pane -p 2>/dev/null").c_str(), "r");
    if (pane == nullptr) return rows;
    std::string text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pane)) > 0;) text.append(buffer, got);
    pclose(pane);
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find('\n', start);
      rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
  }

  // Waits until some row shows `text`; the rows then.
  std::vector<std::string> WaitForScreenWith(const std::string& text) const {
    for (int tries = 0; tries < 100; ++tries) {
      const std::vector<std::string> rows = Screen();
      for (const std::string& row : rows) {
        if (row.find(text) != std::string::npos) return rows;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Screen();
  }

  static std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }

  const std::string server_ = "wrnfd-screen-" + std::to_string(getpid());
};

TEST_F(WrnfdLocalScreenTest, StatusLineBelowTheScreenOnA100By30Terminal) {
  StartDoor(100, 30);
  const std::vector<std::string> rows = WaitForScreenWith("Your choice");
  ASSERT_GE(rows.size(), 26u) << Joined(rows);
  EXPECT_EQ(rows[25].find(" Wrenfield   SAM SYSOP   Level 20   999 min left"), 0u) << Joined(rows);
  for (size_t row = 0; row < 25; ++row) EXPECT_EQ(rows[row].find("min left"), std::string::npos) << Joined(rows);
  Tmux("send-keys 6");
}

TEST_F(WrnfdLocalScreenTest, NoStatusLineOnAn80By25Terminal) {
  StartDoor(80, 25);
  const std::vector<std::string> rows = WaitForScreenWith("Your choice");
  EXPECT_NE(Joined(rows).find("Your choice"), std::string::npos) << Joined(rows);
  EXPECT_EQ(Joined(rows).find("min left"), std::string::npos) << Joined(rows);
  EXPECT_EQ(Joined(rows).find("SAM SYSOP"), std::string::npos) << Joined(rows);
  Tmux("send-keys 6");
}

}  // namespace
