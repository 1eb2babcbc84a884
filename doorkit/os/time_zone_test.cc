// Which file the C library reads for a TZ value, as the guard looks at it.
#include "doorkit/os/time_zone.h"

#include <gtest/gtest.h>

namespace doorkit {
namespace {

TEST(TimeZoneFile, IsTheFileTheCLibraryWouldRead) {
  const struct {
    const char* tz;
    const char* tz_dir;
    const char* file;
  } cases[] = {
      {nullptr, nullptr, "/etc/localtime"},
      {"", nullptr, ""},  // UTC, no file read
      {":", nullptr, "/etc/localtime"},
      {":/srv/zones/Berlin", nullptr, "/srv/zones/Berlin"},
      {"/srv/zones/Berlin", nullptr, "/srv/zones/Berlin"},
      {"Europe/Berlin", nullptr, "/usr/share/zoneinfo/Europe/Berlin"},
      {":Europe/Berlin", "/opt/zones", "/opt/zones/Europe/Berlin"},
      {"UTC0", "", "/usr/share/zoneinfo/UTC0"},  // tried as a file first, as glibc does
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeZoneFile(c.tz, c.tz_dir), c.file) << (c.tz ? c.tz : "(not set)");
  }
}

}  // namespace
}  // namespace doorkit
