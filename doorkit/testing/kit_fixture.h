// Test fixtures for code that runs on the door kit: a fake clock and
// console installed, files to start from, and a way to run a body to its
// exit code.
//
// KitFixture keeps the door's files in memory (the kit's tests, and the
// doors' with the board library put on the same in-memory file system);
// DiskKitFixture puts them in a scratch directory made the current one, for
// a test that needs a real directory.
#ifndef DOORKIT_TESTING_KIT_FIXTURE_H_
#define DOORKIT_TESTING_KIT_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doorkit/testing/fake_platform.h"

namespace doorkit::testing {

class KitFixture : public ::testing::Test {
 protected:
  KitFixture() : KitFixture(FakePlatform::Files::kInMemory) {}
  explicit KitFixture(FakePlatform::Files files) : fake_(files) {}

  void SetUp() override;
  void TearDown() override;

  // A file relative to the door's directory (dir()), its directories made
  // as needed.
  void WriteFile(const std::string& name, const std::string& contents);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  void MakeDirectory(const std::string& name);
  // The door's directory, the current one when the door runs.
  const std::string& dir() const { return dir_; }

  // Runs body; returns the exit code it ended with (kRunTimeErrorExitCode
  // for an exception other than the kit's exit), or -1 when it returned.
  int Run(const std::function<void()>& body);

  // Ends and forgets the kit's session, as the program's end does.
  void EndSession();

  // What the caller saw, from the start or since the last ClearOutput.
  const std::string& output() const { return fake_.console.output(); }

  FakePlatform fake_;

 private:
  bool on_disk() const { return !fake_.files_in_memory(); }

  std::string dir_;
  std::string previous_dir_;
};

class DiskKitFixture : public KitFixture {
 protected:
  DiskKitFixture() : KitFixture(FakePlatform::Files::kSystem) {}
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_KIT_FIXTURE_H_
