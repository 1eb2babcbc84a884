// End-to-end runs of the real wrnfd with a drop file whose caller's name
// holds control bytes and a CR LF: the caller hangs up at the menu, and
// wrnfd.err holds exactly the report's three lines, the name made visible,
// so a sysop's `tail` neither runs its sequences nor shows a forged line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/log_text.h"
#include "doorkit/testing/printable.h"
#include "doorkit/testing/pty_runner.h"

namespace {

using doorkit::testing::MaskStamps;
using doorkit::testing::PcboardSys;
using doorkit::testing::Printable;
using doorkit::testing::PtyProcess;

// A 52-line DOOR.SYS for the sample caller on node 1, `name` on line 10.
std::string DoorSys(const std::string& name) {
  return doorkit::testing::TextDropFile(
      52, {{1, "COM1:"}, {2, "38400"}, {4, "1"}, {5, "38400"}, {10, name}, {19, "30"}, {20, "GR"}}, "\n");
}

// The lines of a text whose lines end in CR LF; a last line without one is
// kept as it is, so a text that does not end in CR LF shows.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

class WrnfdErrorFileTextTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  const std::string wrnfd_ = DOORS_BIN_DIR "/wrnfd";
};

TEST_F(WrnfdErrorFileTextTest, ANameWithControlBytesLeavesOneVisibleLineOnHangUp) {
  struct Case {
    const char* file;
    std::string contents;
    std::string context;  // the report's last line, its date masked
  };
  const Case cases[] = {
      {"PCBOARD.SYS", PcboardSys("X\r\nError 20 - FAKE LINE\x1b\x9b"),
       "  At MM-DD-YYYY HH:MM:SS, no node in the drop file, caller X^M^JError 20 - FAKE LINE^[\\x9B"},
      {"DOOR.SYS",
       DoorSys("Ada\x1b]0;pwned\x07\x08\rError 20 - FAKE LINE\x9b"
               "31m\x7fReed"),
       "  At MM-DD-YYYY HH:MM:SS, node 1, caller Ada^[]0;pwned^G^H^MError 20 - FAKE LINE\\x9B31m^?Reed"},
  };
  for (const Case& c : cases) {
    // A fresh installation each time: UseDropFileAs adds to DOOR.CFG.
    TearDown();
    SetUp();
    UseDropFileAs(c.file, c.contents, c.file);
    // DOORS.TMP as the set-up left it, long before the drop file, so the
    // name that is not its caller's is no sign of crossed node files and
    // the hang-up's report is all the file holds.
    ASSERT_EQ(std::system(("touch -d '2 days ago' '" + root_ + "/board/node1/NWORK/DOORS.TMP'").c_str()), 0);
    PtyProcess door(wrnfd_, {"DOOR.CFG"}, DoorDir(), {"LANG=C.UTF-8"});
    ASSERT_TRUE(door.WaitFor("Your choice (1-6): ")) << c.file << "\n" << door.output();
    door.HangUp();
    EXPECT_EQ(door.WaitForExit(5000), 7) << c.file;
    const std::string log = Read("door/wrnfd.err");
    const std::vector<std::string> lines = CrLfLines(MaskStamps(log));
    ASSERT_EQ(lines.size(), 3u) << c.file << "\n" << Printable(log);
    EXPECT_EQ(lines[0], "Error # 7 occured within the GetKey SUB.") << c.file;
    // Which of the hang-up's signs the door saw first is the kernel's choice.
    EXPECT_TRUE(lines[1].starts_with("      * Carrier lost: ")) << c.file << "\n" << Printable(lines[1]);
    EXPECT_EQ(lines[2], c.context) << c.file << "\n" << Printable(log);
    EXPECT_TRUE(log.ends_with("\r\n")) << c.file;
    for (const std::string& line : lines) {
      for (const char byte : line) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_FALSE(b < 0x20 || b == 0x7F || (b >= 0x9B && b <= 0x9D)) << c.file << "\n" << Printable(line);
      }
    }
  }
}

}  // namespace
