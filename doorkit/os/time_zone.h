// The time-zone file the C library reads for local time, looked at before
// it is read: the library opens it with an open that waits, so a FIFO in
// its place (/etc/localtime, or the file TZ names) would hold the door in
// that open at its first dated line for ever.
#ifndef DOORKIT_OS_TIME_ZONE_H_
#define DOORKIT_OS_TIME_ZONE_H_

#include <string>

namespace doorkit {

// The file the C library reads for the zone `tz` names (the value of TZ,
// nullptr when it is not set), as glibc finds it: /etc/localtime without
// TZ; the name after a leading ':' (or TZ itself) when it is absolute,
// else below $TZDIR or /usr/share/zoneinfo; "" for an empty TZ (UTC, no
// file).
std::string TimeZoneFile(const char* tz, const char* tz_dir);

// Once per process, before the first local time: when the zone file is
// there but is not a regular file, local times are given in UTC instead
// (TZ set to UTC0) and the sysop is told, on standard error unless that is
// the caller's screen and in the system log: "<file> is a FIFO, not a
// file; local times are given in UTC". Costs one stat.
void GuardTimeZoneFile();

}  // namespace doorkit

#endif  // DOORKIT_OS_TIME_ZONE_H_
