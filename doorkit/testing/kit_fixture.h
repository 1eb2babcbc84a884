// A test fixture for code that runs on the door kit: a scratch directory as
// the current directory, a fake clock and console installed, and a way to
// run a body to its exit code.
#ifndef DOORKIT_TESTING_KIT_FIXTURE_H_
#define DOORKIT_TESTING_KIT_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doorkit/testing/fake_platform.h"

namespace doorkit::testing {

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the scratch directory (made the current directory).
  void WriteFile(const std::string& name, const std::string& contents);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  void MakeDirectory(const std::string& name);
  const std::string& dir() const { return dir_; }

  // Runs body; returns the exit code it ended with (kRunTimeErrorExitCode
  // for an exception other than the kit's exit), or -1 when it returned.
  int Run(const std::function<void()>& body);

  // What the caller saw, from the start or since the last ClearOutput.
  const std::string& output() const { return fake_.console.output(); }

  FakePlatform fake_;

 private:
  std::string dir_;
  std::string previous_dir_;
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_KIT_FIXTURE_H_
