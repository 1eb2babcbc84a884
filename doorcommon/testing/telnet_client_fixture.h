// Test support for end-to-end runs of a real door with a real telnet client
// (Debian's telnet) on loopback against small boards of our own
// (doorkit/testing/loopback_board.h), on the sample installation: the
// caller's client, and the skip on a machine without telnet.
#ifndef DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_
#define DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/loopback_board.h"
#include "doorkit/testing/pty_runner.h"

namespace doorcommon::testing {

class TelnetClientTest : public SampleInstallationTest {
 protected:
  static constexpr char kTelnet[] = "/usr/bin/telnet";

  void SetUp() override {
    if (access(kTelnet, X_OK) != 0) {
      // CI installs it; a developer's machine may not have it yet.
      if (std::getenv("CI")) FAIL() << kTelnet << " is missing: apt-get install telnet";
      GTEST_SKIP() << kTelnet << " is missing: apt-get install telnet";
    }
    SampleInstallationTest::SetUp();
  }

  // The caller's telnet, dialling `board`, on a terminal of 80 x 25.
  std::unique_ptr<doorkit::testing::PtyProcess> Dial(const doorkit::testing::LoopbackBoard& board) {
    return std::make_unique<doorkit::testing::PtyProcess>(
        kTelnet, std::vector<std::string>{"127.0.0.1", std::to_string(board.port())}, DoorDir(),
        std::vector<std::string>{"TERM=ansi"});
  }
};

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_TELNET_CLIENT_FIXTURE_H_
