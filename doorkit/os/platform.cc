// The platform the kit is on, and the few things said once over any platform.
#include "doorkit/os/platform.h"

#include <cctype>

#include "doorkit/program_names.h"

namespace doorkit {
namespace {

Platform g_platform;
bool g_platform_set = false;
// Whether lines for the sysop reach the caller: no, yes, or as the
// platform answers once asked (the first line for the sysop).
enum class Reach { kNo, kYes, kWhenShared };
Reach g_reach = Reach::kNo;
bool (*g_ask_shared)() = nullptr;
bool g_shared = false;
bool g_diagnostics_ready = false;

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

void SetDiagnosticsReachCaller(bool reach) { g_reach = reach ? Reach::kYes : Reach::kNo; }

void SetDiagnosticsReachCallerWhenShared(const Platform& platform) {
  g_reach = Reach::kWhenShared;
  g_ask_shared = platform.ask_diagnostics_share_console;
  g_shared = platform.diagnostics_share_console;
}

void TellSysop(const std::string& text) {
  if (g_reach == Reach::kWhenShared) {
    g_reach = (g_ask_shared ? g_ask_shared() : g_shared) ? Reach::kYes : Reach::kNo;
  }
  if (g_reach == Reach::kYes) return;
  const Platform& platform = CurrentPlatform();
  if (platform.ready_diagnostics && !g_diagnostics_ready) {
    g_diagnostics_ready = true;
    platform.ready_diagnostics();
  }
  if (Channel* diagnostics = platform.diagnostics) diagnostics->Write(text + "\n");
}

void TellSystemLog(const std::string& text) {
  if (SystemLog* log = CurrentPlatform().system_log) log->Write(ProgramName, text);
}

}  // namespace doorkit
