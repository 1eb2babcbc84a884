// Test support for runs of the real door programs: a scratch copy of the
// sample installation (examples/door) beside a sample board made by
// wrnboard, as a sysop would set them up, removed again at the end.
#ifndef DOORCOMMON_TESTING_SAMPLE_INSTALLATION_H_
#define DOORCOMMON_TESTING_SAMPLE_INSTALLATION_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace doorcommon::testing {

// root/door holds the installation, root/board/main and root/board/node1
// the board (user 2 "Ada Reed" is the caller in DOORS.TMP).
class SampleInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/door-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const std::string setup = "cp -r '" DOORS_SOURCE_DIR "/examples/door' '" + root_ + "/door' && '" +
                              std::string(DOORS_BIN_DIR) + "/wrnboard' sample '" + root_ + "/board/main' '" +
                              root_ + "/board/node1' >/dev/null";
    ASSERT_EQ(std::system(setup.c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  std::string DoorDir() const { return root_ + "/door"; }

  // The bytes of a file below the root ("" when it is missing).
  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A little-endian int16 at `offset` of a file below the root.
  int16_t Int16In(const std::string& relative, size_t offset) const {
    const std::string bytes = Read(relative);
    if (bytes.size() < offset + 2) return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
  }

  // Runs wrnboard with `arguments` (already quoted for the shell).
  void Wrnboard(const std::string& arguments) const {
    const std::string command = "'" + std::string(DOORS_BIN_DIR) + "/wrnboard' " + arguments + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  std::string root_;
};

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_SAMPLE_INSTALLATION_H_
