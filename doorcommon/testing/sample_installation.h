// Test support for runs of the real door programs: a scratch copy of the
// sample installation (examples/door) beside a sample board made by
// wrnboard, as a sysop would set them up, removed again at the end.
#ifndef DOORCOMMON_TESTING_SAMPLE_INSTALLATION_H_
#define DOORCOMMON_TESTING_SAMPLE_INSTALLATION_H_

#include <gtest/gtest.h>
#include <sys/wait.h>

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
                              std::string(DOORS_BIN_DIR) + "/wrnboard' sample '" + root_ + "/board/main' '" + root_ +
                              "/board/node1' >/dev/null";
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

  // Writes the node's drop file `name` and names it in the door's
  // configuration, with `extra` lines after it.
  void UseDropFile(const std::string& name, const std::string& contents, const std::string& extra = "") const {
    UseDropFileAs(name, contents, name, extra);
  }
  // The same, the drop file named in the configuration as `configured`
  // (which may differ in case).
  void UseDropFileAs(const std::string& name, const std::string& contents, const std::string& configured,
                     const std::string& extra = "") const {
    std::ofstream(root_ + "/board/node1/" + name, std::ios::binary) << contents;
    std::ofstream(DoorDir() + "/DOOR.CFG", std::ios::binary | std::ios::app)
        << "\r\nDOORFILE=" << root_ << "/board/node1/" << configured << "\r\n"
        << extra;
  }

  // A DOOR32.SYS for the sample caller on a telnet socket with `handle`
  // (-1: the board keeps the socket and the caller is on standard I/O).
  static std::string Door32Sys(int handle) {
    return "2\n" + std::to_string(handle) + "\n38400\nTest Board 1.0\n2\nAda Reed\nada\n20\n30\n1\n1";
  }

  // Runs `program` DEBUG in the door's directory with no terminal at all
  // (input from /dev/null, output to a file), as a script or ssh without a
  // terminal would, with a DOOR32.SYS of handle -1 named in DOOR.CFG: the
  // report is written to `error_file` (the drop file, the line as the door
  // would use it, the exclusion lists) and the program ends with 7, not at
  // the name question.
  void ExpectDebugReportWithoutATerminal(const std::string& program, const std::string& error_file) const {
    const std::string command = "cd '" + DoorDir() + "' && '" + program + "' DEBUG </dev/null >debug.out 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    const std::string log = Read("door/" + error_file);
    for (const std::string& line : {
             std::string("  Caller .......... Ada Reed\r\n"),
             "  Drop file ....... " + root_ + "/board/node1/door32.sys (DOOR32.SYS)\r\n",
             std::string("line DOOR32.SYS comm type 2 (telnet), handle -1 (remote, no COM port)"),
             std::string("  Line ............ standard input and output\r\n"),
             std::string("  Note ............ DOOR32.SYS comm type 2 with handle -1: no socket was handed over"),
             std::string("  Exclusion list .. exclude.usr (exclude.usr): 20 of 20 slots filled, 3 names not empty\r\n"),
             std::string("  Exclusion list .. exclude.sec (exclude.sec): "),
         }) {
      EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("input has closed"), std::string::npos) << log;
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
