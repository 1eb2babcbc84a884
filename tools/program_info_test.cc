// --help and --version of the three real programs: answered on standard
// output with exit code 0, before the kit sees the command line, so nothing
// is waited for and no file (no error file) is made.
#include "doorcommon/program_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "doorkit/version.h"
#include "tools/testing/program_run.h"
#include "tools/tool_info.h"
#include "wrenfield/wrenfield_info.h"
#include "wrenmarsh/wrenmarsh_info.h"

namespace boardtools {
namespace {

using testing::RunShellCommand;

struct InfoCase {
  const char* program;
  const char* argument;
  const doorcommon::ProgramInfo* info;
  bool version;
};

const InfoCase kInfoCases[] = {
    {"wrnfd", "--help", &wrenfield::WrenfieldInfo(), false}, {"wrnfd", "--version", &wrenfield::WrenfieldInfo(), true},
    {"wrnfd", "--HELP", &wrenfield::WrenfieldInfo(), false},  // as a board's upper-cased command line
    {"wrnms", "--help", &wrenmarsh::WrenmarshInfo(), false}, {"wrnms", "--version", &wrenmarsh::WrenmarshInfo(), true},
    {"wrnboard", "--help", &kWrnboardInfo, false},           {"wrnboard", "-h", &kWrnboardInfo, false},
    {"wrnboard", "--version", &kWrnboardInfo, true},
};

class ProgramInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/program-info-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ + "/run");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string ErrorOutput() const {
    std::ifstream in(root_ + "/stderr");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root_;
};

TEST_F(ProgramInfoTest, EachProgramAnswersHelpAndVersionOnStandardOutput) {
  for (const InfoCase& c : kInfoCases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    // No terminal and no input: a program that took the word for anything
    // else would wait, log an error or make its error file.
    const testing::ProgramRun run = RunShellCommand("cd '" + root_ + "/run' && '" DOORS_BIN_DIR "/" + c.program + "' " +
                                                    c.argument + " </dev/null 2>'" + root_ + "/stderr'");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, c.version ? doorcommon::VersionText(*c.info) : std::string(c.info->help));
    EXPECT_EQ(ErrorOutput(), "");
    EXPECT_TRUE(std::filesystem::is_empty(root_ + "/run"));
  }
}

TEST_F(ProgramInfoTest, TheVersionIsTheProjectsAndTheHelpNamesTheDocs) {
  const testing::ProgramRun run = RunShellCommand("'" DOORS_BIN_DIR "/wrnfd' --version");
  EXPECT_EQ(run.out,
            "wrnfd (Wrenfield, the save-preferences door) " + std::string(doorcommon::ProgramVersion()) + "\n");
  EXPECT_FALSE(doorcommon::ProgramVersion().empty());
  // One version, set in the top CMakeLists.txt: the programs' and the kit's
  // (its version.h, and so its CMake and pkg-config packages) are the same.
  EXPECT_EQ(doorcommon::ProgramVersion(), DOORKIT_VERSION_STRING);
  EXPECT_EQ(std::string(DOORKIT_VERSION_STRING), std::to_string(DOORKIT_VERSION_MAJOR) + "." +
                                                     std::to_string(DOORKIT_VERSION_MINOR) + "." +
                                                     std::to_string(DOORKIT_VERSION_PATCH));
  for (const doorcommon::ProgramInfo* info :
       {&wrenfield::WrenfieldInfo(), &wrenmarsh::WrenmarshInfo(), &kWrnboardInfo}) {
    SCOPED_TRACE(info->command);
    EXPECT_TRUE(info->help.starts_with("Usage: " + std::string(info->command)));
    EXPECT_NE(info->help.find("README.md"), std::string::npos);
    EXPECT_NE(info->help.find("Exit codes:"), std::string::npos);
  }
}

}  // namespace
}  // namespace boardtools
