// Test support: the bytes of a real screen from testdata/realworld/ansi.
#ifndef DOORKIT_TESTING_REAL_SCREENS_H_
#define DOORKIT_TESTING_REAL_SCREENS_H_

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace doorkit::testing {

// Needs DOORS_TESTDATA_DIR, which every test program of the project has.
inline std::string ReadRealScreen(const std::string& name) {
  const std::string path = std::string(DOORS_TESTDATA_DIR) + "/realworld/ansi/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "open " << path << ": " << std::strerror(errno);
    return {};
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_REAL_SCREENS_H_
