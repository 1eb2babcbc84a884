// The caller's session: output, keys, deadlines and fatal errors.
#include "doorkit/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "doorkit/ansi_strip.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/program.h"

namespace doorkit {
namespace {

std::unique_ptr<Session> g_session;

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// PC colour numbers in ANSI order.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string SgrForAttribute(int attribute) {
  std::string sgr = "\x1b[0;";
  if (attribute & 0x08) sgr += "1;";
  if (attribute & 0x80) sgr += "5;";
  sgr += "3" + std::to_string(kAnsiColour[attribute & 7]) + ";4" +
         std::to_string(kAnsiColour[(attribute >> 4) & 7]) + "m";
  return sgr;
}

Session::Session(const Platform& platform)
    : platform_(platform), decoder_(platform.console_is_terminal && platform.console_utf8) {
  start_ms_ = clock().NowMs();
  last_key_ms_ = start_ms_;
  SetLimits(kLocalTimeLimitSeconds);
  if (platform_.own_terminal) {
    InstallSignalHandlers();
    raw_terminal_.Enter(STDIN_FILENO);
  }
  if (platform_.console_is_terminal) {
    view_ = std::make_unique<TerminalView>(
        [this](std::string_view bytes) {
          if (!output_lost_ && !platform_.console->Write(bytes)) output_lost_ = true;
        },
        platform_.console_utf8);
  }
}

Session::~Session() { End(); }

void Session::SetLimits(int64_t seconds_left) {
  int64_t seconds = seconds_left;
  if (auto minutes = MinutesOf(config.kit.max_time)) seconds = std::min<int64_t>(seconds, *minutes * 60);
  limit_deadline_ms_ = start_ms_ + seconds * 1000;
  if (auto minutes = MinutesOf(config.kit.kb_time)) {
    keyboard_limit_ms_ = *minutes * 60000;
  } else {
    keyboard_limit_ms_ = (local ? kLocalTimeLimitSeconds : kDefaultKeyboardLimitSeconds) * 1000;
  }
}

std::string Session::BbsName() const {
  const std::string name = config.kit.bbs_name.value_or("");
  return name.empty() ? "board" : name;
}

void Session::Show(std::string_view bytes) {
  if (output_lost_ || bytes.empty()) return;
  if (view_) {
    view_->Show(bytes);
  } else if (!platform_.console->Write(bytes)) {
    output_lost_ = true;
  }
}

void Session::Send(std::string_view bytes) {
  Show(bytes);
  if (output_lost_ && !in_fatal_) Fatal(7, "DoorKit SUB.", {"      * Carrier lost: the screen output failed."});
}

void Session::SendText(std::string_view text) {
  if (ansi) {
    if (text.find('\x1b') != std::string_view::npos) ForgetColour();
    Send(text);
  } else {
    Send(StripAnsi(text));
  }
}

void Session::SetColour(int attribute) {
  last_colour_ = attribute;
  if (attribute == colour_in_effect_) return;
  colour_in_effect_ = attribute;
  if (ansi) Send(SgrForAttribute(attribute));
}

void Session::RepeatLastColour() {
  colour_in_effect_ = last_colour_;
  if (ansi) Send(SgrForAttribute(last_colour_));
}

void Session::SetIceColours(bool on) {
  if (view_) view_->SetIceColours(on);
}

void Session::CheckSignal(std::string_view part) {
  if (int signal_number = PendingSignal()) {
    Fatal(7, part, {std::string("      * Carrier lost: ") + SignalName(signal_number) + " received."});
  }
}

void Session::CheckTime(std::string_view part) {
  const int64_t now = clock().NowMs();
  if (now >= limit_deadline_ms_ || now - last_key_ms_ >= keyboard_limit_ms_) {
    Fatal(3, part, {"      * Time limit exceeded!"}, "Time limit exceeded!");
  }
}

std::string Session::TakeKey(std::string key) {
  last_key_ms_ = clock().NowMs();
  partial_since_ms_ = -1;
  if (local && key == kF8) ExitDoor(0);
  return key;
}

std::optional<std::string> Session::WaitForKey(int64_t max_wait_ms, std::string_view part) {
  const int64_t give_up = max_wait_ms < 0 ? kNever : clock().NowMs() + max_wait_ms;
  for (;;) {
    CheckSignal(part);
    CheckTime(part);
    const int64_t now = clock().NowMs();
    if (auto key = decoder_.Next(true)) return TakeKey(*key);
    if (decoder_.HasPartial()) {
      if (partial_since_ms_ < 0) partial_since_ms_ = now;
      if (now - partial_since_ms_ >= kEscapeWaitMs) {
        if (auto key = decoder_.Next(false)) return TakeKey(*key);
      }
    }
    if (now >= give_up) return std::nullopt;

    int64_t until = std::min({give_up, limit_deadline_ms_, last_key_ms_ + keyboard_limit_ms_});
    if (decoder_.HasPartial()) until = std::min(until, partial_since_ms_ + kEscapeWaitMs);
    const int64_t timeout = until == kNever ? -1 : std::max<int64_t>(0, until - now);
    std::string bytes;
    switch (platform_.console->Read(bytes, timeout)) {
      case ReadStatus::kData:
        decoder_.Feed(bytes);
        break;
      case ReadStatus::kClosed:
        output_lost_ = true;
        Fatal(7, part, {"      * Carrier lost: the input has closed."});
      case ReadStatus::kTimeout:
      case ReadStatus::kInterrupted:
        break;
    }
  }
}

void Session::PressAnyKey(std::string_view part) {
  static const std::string kPrompt = "Press any key to continue: ";
  Send(kPrompt);
  WaitForKey(-1, part);
  Send("\r" + std::string(kPrompt.size(), ' ') + "\r");
}

void Session::SendPaged(std::string_view caller_text, std::string_view part) {
  int lines = 0;
  size_t start = 0;
  while (start < caller_text.size()) {
    size_t end = caller_text.find('\n', start);
    end = end == std::string_view::npos ? caller_text.size() : end + 1;
    Send(caller_text.substr(start, end - start));
    start = end;
    if (++lines == kPageLines && start < caller_text.size()) {
      PressAnyKey(part);
      lines = 0;
    }
  }
}

void Session::Pause(int64_t seconds, std::string_view part) {
  const int64_t until = clock().NowMs() + seconds * 1000;
  for (int64_t now = clock().NowMs(); now < until; now = clock().NowMs()) {
    CheckSignal(part);
    clock().SleepMs(until - now);
  }
  CheckSignal(part);
}

void Session::Fatal(int number, std::string_view part, const std::vector<std::string>& details,
                    std::string_view caller_line) {
  if (in_fatal_) EndProgram(number);  // a failure while reporting one
  in_fatal_ = true;

  std::string log = "Error # " + std::to_string(number) + " occured within the " + std::string(part) + CrLf;
  for (const std::string& line : details) log += line + CrLf;
  const std::string error_file = PathForName(ErrorFileName);
  if (int error = AppendToFile(error_file, log)) {
    std::fprintf(stderr, "%s: cannot append to %s: %s\n", ProgramName.c_str(), error_file.c_str(),
                 std::strerror(error));
  }

  if (!output_lost_) {
    SetColour(7);
    Send(CrLf);
    if (!caller_line.empty()) Send(std::string(caller_line) + CrLf);
    Send("Check " + ErrorFileName + " for more details on error that has occured." + CrLf);
    Send("Returning to the " + BbsName() + CrLf);
  }
  clock().SleepMs(kFatalPauseMs);
  End();
  EndProgram(number);
}

void Session::ShowClosingLine() {
  if (output_lost_) return;
  SetColour(7);
  Send(CrLf + "Returning to the " + BbsName() + CrLf);
}

void Session::End() {
  if (ended_) return;
  ended_ = true;
  if (view_ && !output_lost_) view_->Leave();
  raw_terminal_.Restore();
}

Session* ActiveSession() { return g_session.get(); }

Session& StartSession() {
  g_session = std::make_unique<Session>(CurrentPlatform());
  return *g_session;
}

void DiscardSession() { g_session.reset(); }

}  // namespace doorkit
