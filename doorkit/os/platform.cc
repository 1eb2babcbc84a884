// The platform the kit is on, and the few things said once over any platform.
#include "doorkit/os/platform.h"

#include <cctype>

#include "doorkit/program_names.h"

namespace doorkit {
namespace {

Platform g_platform;
bool g_platform_set = false;
bool g_diagnostics_reach_caller = false;

}  // namespace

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

bool EnvironmentIsUtf8(Environment& environment) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::string text = environment.Get(name).value_or("");
    if (text.empty()) continue;
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
  }
  return false;
}

void SetDiagnosticsReachCaller(bool reach) { g_diagnostics_reach_caller = reach; }

void TellSysop(const std::string& text) {
  if (g_diagnostics_reach_caller) return;
  if (Channel* diagnostics = CurrentPlatform().diagnostics) diagnostics->Write(text + "\n");
}

void TellSystemLog(const std::string& text) {
  if (SystemLog* log = CurrentPlatform().system_log) log->Write(ProgramName, text);
}

}  // namespace doorkit
