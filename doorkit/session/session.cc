// The caller's session: its start on a platform, the caller's line, the
// time limits and its end. Output, keys, waits and fatal errors are in the
// files session.h names.
#include "doorkit/session/session.h"

#include <algorithm>

#include "doorkit/file_names.h"
#include "doorkit/program_exit.h"
#include "doorkit/program_names.h"

namespace doorkit {

Session::Session(const Platform& platform) : platform_(platform) {
  SetDiagnosticsReachCaller(false);
  start_ms_ = clock().NowMs();
  last_key_ms_ = start_ms_;
  SetLimits(kMaxSecondsLeft);
  if (platform_.terminal) {
    // Found before the handler that writes it may need it: it cannot look.
    if (!ErrorFileName.empty()) platform_.terminal->LogForcedEndTo(ErrorFileName);
    platform_.terminal->Enter();
    terminal_entered_ = true;
  }
  if (platform_.console_is_terminal) {
    view_ = std::make_unique<TerminalView>(
        [this](std::string_view bytes) {
          if (console_lost_) return;
          // Beside a caller's line the view is the sysop's and may not hold
          // the caller up for long; with no line the console is the caller.
          const PutResult put = PutBytes(*platform_.console, bytes, line_ ? kLocalViewStallMs : kNoDeadline);
          if (put == PutResult::kDone) return;
          console_lost_ = true;
          if (line_) return;
          if (put == PutResult::kGone || closing_until_ms_ != kNoDeadline) {
            output_lost_ = true;
            output_dropped_ = put == PutResult::kStopped;
          } else {
            output_stopped_ = true;
          }
        },
        platform_.console_utf8);
  }
  sources_.push_back({platform_.console, KeyDecoder(platform_.console_is_terminal && platform_.console_utf8), true});
}

Session::~Session() { End(); }

void Session::UseConsoleAsLine() {
  local = false;
  line_ = platform_.console;
  // Standard error on the caller's own terminal is the caller's screen.
  SetDiagnosticsReachCallerWhenShared(platform_);
  // The caller's terminal gets the screens' own bytes, and its keys are
  // CP437 whatever the locale says.
  view_.reset();
  sources_.clear();
  sources_.push_back({line_, KeyDecoder(false), false});
}

void Session::UseLine(std::unique_ptr<Channel> line) {
  local = false;
  own_line_ = std::move(line);
  line_ = own_line_.get();
  sources_.clear();
  sources_.push_back({line_, KeyDecoder(false), false});
  // A console that is no terminal is not the sysop's: nothing is shown or
  // read there.
  if (platform_.console_is_terminal) {
    sources_.push_back({platform_.console, KeyDecoder(platform_.console_utf8), true});
  } else {
    view_.reset();
  }
}

void Session::WrapLine(const std::function<std::unique_ptr<Channel>(Channel& line)>& wrap) {
  wrapped_line_ = wrap(*line_);
  line_ = wrapped_line_.get();
  sources_[0].channel = line_;
}

void Session::SetLimits(int64_t seconds_left) {
  // A local session is the sysop trying the door: the kit's 999 minutes hold
  // for both limits, and MAXTIME= and KBTIME=, which are the board's settings
  // for its callers, do not apply. That is the command line's local modes,
  // and board mode that put nobody but the person at the keyboard on the
  // session (no DOORFILE=, or DIRECT without carrier), which runs exactly as
  // a local one.
  if (command_line.mode != StartMode::kBoard || (local && !from_drop_file)) {
    limit_deadline_ms_ = start_ms_ + kMaxSecondsLeft * 1000;
    keyboard_limit_ms_ = kMaxSecondsLeft * 1000;
    return;
  }
  int64_t seconds = seconds_left;
  if (auto minutes = MinutesOf(config.kit.max_time)) seconds = std::min<int64_t>(seconds, *minutes * 60);
  limit_deadline_ms_ = start_ms_ + seconds * 1000;
  if (auto minutes = MinutesOf(config.kit.kb_time)) {
    keyboard_limit_ms_ = *minutes * 60000;
  } else {
    keyboard_limit_ms_ = kDefaultKeyboardLimitSeconds * 1000;
  }
}

std::string Session::BbsName() const {
  const std::string name = config.kit.bbs_name.value_or("");
  return name.empty() ? "board" : name;
}

void Session::End() {
  if (ended_) return;
  ended_ = true;
  StartClosing();
  // The local view is put back whenever its terminal is still there, also
  // after the caller on a line has gone.
  if (view_ && !console_lost_) view_->Leave();
  if (terminal_entered_) platform_.terminal->Restore();
  wrapped_line_.reset();
  own_line_.reset();
}

void Session::Exit(int exit_code, EndReason reason) {
  if (in_end_hook_) throw EndHookCut{};
  RunEndHook(reason, exit_code);
  ShowClosingLine();
  End();
  EndProgram(exit_code);
}

}  // namespace doorkit
