// The system platform.
#include "doorkit/platform.h"

#include <unistd.h>

#include "doorkit/console_io.h"
#include "doorkit/line_io.h"

namespace doorkit {
namespace {

// Builds the platform over the process's standard input and output, and holds the one the kit
// uses: made at the first request, unless UsePlatform has put another in its place before that.
Platform g_platform;
bool g_platform_set = false;

}  // namespace

Platform SystemPlatform() {
  // The platform keeps plain pointers to these, so they are static and outlive the call.
  static SystemClock clock;
  static FdChannel console(STDIN_FILENO, STDOUT_FILENO);
  static SystemLineOpener lines;
  Platform platform;
  platform.clock = &clock;
  platform.console = &console;
  platform.console_is_terminal = IsTerminal(STDOUT_FILENO);
  platform.console_utf8 = EnvironmentIsUtf8();
  platform.own_terminal = true;
  platform.owns_process = true;
  platform.lines = &lines;
  return platform;
}

const Platform& CurrentPlatform() {
  if (!g_platform_set) {
    g_platform = SystemPlatform();
    g_platform_set = true;
  }
  return g_platform;
}

void UsePlatform(const Platform& platform) {
  g_platform = platform;
  g_platform_set = true;
}

}  // namespace doorkit
