// The caller's session: output, keys, deadlines and fatal errors.
#include "doorkit/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "doorkit/ansi_strip.h"
#include "doorkit/caller_terminal.h"
#include "doorkit/console_io.h"
#include "doorkit/door_kit.h"
#include "doorkit/file_names.h"
#include "doorkit/program.h"

namespace doorkit {
namespace {

// The one session of the process. ActiveSession hands out a plain pointer to it, which is null
// before StartSession and after DiscardSession.
std::unique_ptr<Session> g_session;

// Stands for "no deadline". It is only compared or passed to min; adding to it would overflow.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// PC colour numbers in ANSI order.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Starts with 0 because bold and blink would otherwise carry over from the previous colour. 0x1E,
// for example, gives "0;1;33;44": bold for bit 0x08, PC colour 6 as ANSI 3, and PC colour 1 as
// ANSI 4.
std::string SgrForAttribute(int attribute) {
  std::string sgr = "\x1b[0;";
  if (attribute & 0x08) sgr += "1;";
  if (attribute & 0x80) sgr += "5;";
  sgr += "3" + std::to_string(kAnsiColour[attribute & 7]) + ";4" +
         std::to_string(kAnsiColour[(attribute >> 4) & 7]) + "m";
  return sgr;
}

// The start time has to be set before SetLimits, which counts the deadline from it. Until
// UseConsoleAsLine or UseLine is called, the console is both the caller's screen and the only key
// source.
Session::Session(const Platform& platform) : platform_(platform) {
  start_ms_ = clock().NowMs();
  last_key_ms_ = start_ms_;
  SetLimits(kLocalTimeLimitSeconds);
  if (platform_.own_terminal) {
    InstallSignalHandlers();
    raw_terminal_.Enter(STDIN_FILENO);
  }
  if (platform_.console_is_terminal) {
    // The callback uses this session's flags, so the session must not move while the view exists.
    // When a line is in use, a failed console write ends only the local view and the caller
    // carries on.
    view_ = std::make_unique<TerminalView>(
        [this](std::string_view bytes) {
          if (console_lost_) return;
          if (!platform_.console->Write(bytes)) {
            console_lost_ = true;
            // With no line, the console is the caller.
            if (!line_) output_lost_ = true;
          }
        },
        platform_.console_utf8);
  }
  sources_.push_back({platform_.console, KeyDecoder(platform_.console_is_terminal && platform_.console_utf8), true});
}

// End runs its work once, so an earlier explicit call makes this one do nothing.
Session::~Session() { End(); }

// The console is borrowed, not owned: own_line_ stays empty, and WaitForKey therefore skips its
// regular carrier check.
void Session::UseConsoleAsLine() {
  local = false;
  line_ = platform_.console;
  // The caller's terminal gets the screens' own bytes, and its keys are
  // CP437 whatever the locale says.
  view_.reset();
  sources_.clear();
  sources_.push_back({line_, KeyDecoder(false), false});
}

// The order of sources_ is fixed: the caller's line is entry 0 and the sysop's keyboard, if there
// is one, entry 1. WrapLine and ReadKeys rely on it.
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

// Needs a line already set, since line_ is dereferenced. The key source is pointed at the wrapper
// too, otherwise output would pass through it and input would not.
void Session::WrapLine(const std::function<std::unique_ptr<Channel>(Channel& line)>& wrap) {
  wrapped_line_ = wrap(*line_);
  line_ = wrapped_line_.get();
  sources_[0].channel = line_;
}

void Session::SetLimits(int64_t seconds_left) {
  int64_t seconds = seconds_left;
  // The configured maximum can only shorten the time. With 3600 seconds left and a maximum of 30
  // minutes the result is 1800, counted from the session's start and not from this call.
  if (auto minutes = MinutesOf(config.kit.max_time)) seconds = std::min<int64_t>(seconds, *minutes * 60);
  limit_deadline_ms_ = start_ms_ + seconds * 1000;
  if (auto minutes = MinutesOf(config.kit.kb_time)) {
    keyboard_limit_ms_ = *minutes * 60000;
  } else {
    // Both flags are read at the time of the call, so a later switch to a line leaves the keyboard
    // limit as it is until SetLimits runs again.
    const bool local_mode = local && !from_drop_file;
    keyboard_limit_ms_ = (local_mode ? kLocalTimeLimitSeconds : kDefaultKeyboardLimitSeconds) * 1000;
  }
}

std::string Session::BbsName() const {
  const std::string name = config.kit.bbs_name.value_or("");
  return name.empty() ? "board" : name;
}

// The caller's line comes first, and the local view draws only what the line accepted. A failure
// is merely recorded here; Send is what ends the session over it.
void Session::Show(std::string_view bytes) {
  if (output_lost_ || bytes.empty()) return;
  if (line_) {
    if (!line_->Write(bytes)) {
      output_lost_ = true;
      return;
    }
    if (view_ && !console_lost_) view_->Show(bytes);
  } else if (view_) {
    view_->Show(bytes);
  } else if (!platform_.console->Write(bytes)) {
    output_lost_ = true;
  }
}

void Session::Send(std::string_view bytes) {
  // Whatever a kit operation sends, a caller without ANSI graphics never
  // gets an escape sequence.
  if (!ansi && bytes.find('\x1b') != std::string_view::npos) {
    Show(StripAnsi(bytes));
  } else {
    Show(bytes);
  }
  // While Fatal is sending its message, a lost output must not start a second report.
  if (output_lost_ && !in_fatal_) CarrierLost("DoorKit SUB.", "      * Carrier lost: the screen output failed.");
}

void Session::SendText(std::string_view text) {
  // Escapes in the text may change the colour, and SetColour would then skip a colour it wrongly
  // took to be in effect.
  if (ansi && text.find('\x1b') != std::string_view::npos) ForgetColour();
  Send(text);
}

// The requested colour is remembered even when nothing is sent, so that RepeatLastColour can
// restore it.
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
    CarrierLost(part, std::string("      * Carrier lost: ") + SignalName(signal_number) + " received.");
  }
}

void Session::CheckLine(std::string_view part) {
  Channel* caller = line_ ? line_ : platform_.console;
  if (caller->HungUp()) CarrierLost(part, "      * Carrier lost: the line has hung up.");
}

// Reaching either limit exactly already counts as exceeded. The caller is still there, so unlike a
// lost carrier this passes a line to show them.
void Session::CheckTime(std::string_view part) {
  const int64_t now = clock().NowMs();
  if (now >= limit_deadline_ms_ || now - last_key_ms_ >= keyboard_limit_ms_) {
    Fatal(3, part, {"      * Time limit exceeded!"}, "Time limit exceeded!");
  }
}

// Keys from the sysop's keyboard restart the idle time as well. F8 ends the door only when typed
// there; from the caller it is an ordinary key.
std::string Session::TakeKey(KeySource& source, std::string key) {
  last_key_ms_ = clock().NowMs();
  source.partial_since_ms = -1;
  if (source.local_keyboard && key == kF8) ExitDoor(0);
  return key;
}

// A negative wait has no limit of its own, but the session and keyboard limits still end it. Each
// round checks signal, carrier and time, then keys already decoded, and only then waits for more
// bytes.
std::optional<std::string> Session::WaitForKey(int64_t max_wait_ms, std::string_view part) {
  const int64_t give_up = max_wait_ms < 0 ? kNever : clock().NowMs() + max_wait_ms;
  for (;;) {
    CheckSignal(part);
    if (own_line_) CheckLine(part);
    CheckTime(part);
    const int64_t now = clock().NowMs();
    int64_t until = std::min({give_up, limit_deadline_ms_, last_key_ms_ + keyboard_limit_ms_});
    for (KeySource& source : sources_) {
      if (auto key = source.decoder.Next(true)) return TakeKey(source, *key);
      if (!source.decoder.HasPartial()) continue;
      if (source.partial_since_ms < 0) source.partial_since_ms = now;
      // An Esc byte may be a key or the start of a sequence. It is held until kEscapeWaitMs has
      // passed without the rest, and then Next(false) takes what is there.
      if (now - source.partial_since_ms >= kEscapeWaitMs) {
        if (auto key = source.decoder.Next(false)) return TakeKey(source, *key);
      }
      until = std::min(until, source.partial_since_ms + kEscapeWaitMs);
    }
    if (now >= give_up) return std::nullopt;

    // A socket or serial port is looked at for carrier every second; a
    // hang-up on standard input and output ends the wait by itself.
    if (own_line_) until = std::min(until, now + kCarrierCheckMs);
    // The lower bound of 0 matters because a negative timeout stands for an endless wait, and a
    // deadline that has just passed would otherwise produce one.
    ReadKeys(until == kNever ? -1 : std::max<int64_t>(0, until - now), part);
  }
}

void Session::ReadKeys(int64_t timeout_ms, std::string_view part) {
  KeySource* caller = &sources_[0];
  KeySource* keyboard = sources_.size() > 1 && sources_[1].open ? &sources_[1] : nullptr;
  std::string bytes;
  if (!keyboard) {
    const ReadStatus status = caller->channel->Read(bytes, timeout_ms);
    Take(*caller, status, bytes, part);
    return;
  }
  const int caller_fd = caller->channel->PollFd();
  const int keyboard_fd = keyboard->channel->PollFd();
  if (caller_fd >= 0 && keyboard_fd >= 0) {
    // Bit 1 stands for the caller and bit 2 for the keyboard. Both can be set, so both are tested,
    // and the reads use a timeout of 0 because input is already waiting.
    const int ready = WaitForEitherInput(caller_fd, keyboard_fd, timeout_ms);
    if (ready <= 0) return;  // out of time, or a signal the next check sees
    if (ready & 2) {
      const ReadStatus status = keyboard->channel->Read(bytes, 0);
      Take(*keyboard, status, bytes, part);
      // Emptied so that keys typed locally cannot end up in the caller's decoder.
      bytes.clear();
    }
    if (ready & 1) {
      const ReadStatus status = caller->channel->Read(bytes, 0);
      Take(*caller, status, bytes, part);
    }
    return;
  }
  // Channels without descriptors (in-process fakes): what the keyboard has
  // typed already, then the wait on the caller's line.
  const ReadStatus typed = keyboard->channel->Read(bytes, 0);
  Take(*keyboard, typed, bytes, part);
  bytes.clear();
  const ReadStatus status = caller->channel->Read(bytes, timeout_ms);
  Take(*caller, status, bytes, part);
}

void Session::Take(KeySource& source, ReadStatus status, const std::string& bytes, std::string_view part) {
  switch (status) {
    case ReadStatus::kData:
      source.decoder.Feed(bytes);
      return;
    case ReadStatus::kClosed:
      // The local keyboard going away leaves the caller on their line.
      if (source.local_keyboard && line_) {
        // ReadKeys leaves a closed keyboard out from now on and waits on the caller's line alone.
        source.open = false;
        return;
      }
      // Does not return, since Fatal ends the program, so control never reaches the cases below.
      CarrierLost(part, "      * Carrier lost: the input has closed.");
    case ReadStatus::kTimeout:
    case ReadStatus::kInterrupted:
      return;
  }
}

void Session::PressAnyKey(std::string_view part) {
  static const std::string kPrompt = "Press any key to continue: ";
  // The kit's own colour: the text before may have left black on black
  // (the doors' spacing lines), which would hide the prompt.
  SetColour(kPromptColour);
  Send(kPrompt);
  WaitForKey(-1, part);
  // Goes back to the start of the line, covers the 27 characters of the prompt with spaces and
  // returns again, so the next text starts in column 0.
  Send("\r" + std::string(kPrompt.size(), ' ') + "\r");
}

void Session::SendPaged(std::string_view caller_text, std::string_view part) {
  const int page_lines = PageLinesFor(line_ ? line_->CallerWindow() : std::nullopt);
  int lines = 0;
  size_t start = 0;
  while (start < caller_text.size()) {
    size_t end = caller_text.find('\n', start);
    end = end == std::string_view::npos ? caller_text.size() : end + 1;
    Send(caller_text.substr(start, end - start));
    start = end;
    if (++lines == page_lines && start < caller_text.size()) {
      PressAnyKey(part);
      lines = 0;
    }
  }
}

// Only reports, where CheckSignal and CheckLine end the program, so Fatal can use it during its
// own pause.
bool Session::CallerGone() {
  if (PendingSignal() != 0) return true;
  Channel* caller = line_ ? line_ : platform_.console;
  return caller->HungUp();
}

bool Session::SleepWatching(int64_t ms) {
  const int64_t until = clock().NowMs() + ms;
  for (int64_t now = clock().NowMs(); now < until; now = clock().NowMs()) {
    if (CallerGone()) return false;
    // Sleeps in slices of at most kCarrierCheckMs, so a lost caller is noticed without waiting for
    // the full time.
    clock().SleepMs(std::min(until - now, kCarrierCheckMs));
  }
  return !CallerGone();
}

void Session::Pause(int64_t seconds, std::string_view part) {
  if (!SleepWatching(seconds * 1000)) {
    CheckSignal(part);
    CheckLine(part);
  }
}

void Session::CarrierLost(std::string_view part, const std::string& detail) {
  // Set before Fatal so that it skips the message and the pause.
  output_lost_ = true;
  Fatal(7, part, {detail});
}

// Never returns. The log is written before anything is sent, so the error is on file even if the
// output fails next.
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

  // With the caller gone there is nobody to read the message or wait for.
  if (!output_lost_) {
    SetColour(7);
    Send(CrLf);
    if (!caller_line.empty()) Send(std::string(caller_line) + CrLf);
    Send("Check " + ErrorFileName + " for more details on error that has occured." + CrLf);
    Send("Returning to the " + BbsName() + CrLf);
    // Checked again because the lines just sent may themselves have lost the output.
    if (!output_lost_) SleepWatching(kFatalPauseMs);
  }
  End();
  EndProgram(number);
}

void Session::ShowClosingLine() {
  if (output_lost_) return;
  SetColour(7);
  Send(CrLf + "Returning to the " + BbsName() + CrLf);
}

// The view's closing output goes out before the terminal leaves raw mode. The wrapper is released
// before the line it was built on.
void Session::End() {
  if (ended_) return;
  ended_ = true;
  // The local view is put back whenever its terminal is still there, also
  // after the caller on a line has gone.
  if (view_ && !console_lost_) view_->Leave();
  raw_terminal_.Restore();
  wrapped_line_.reset();
  own_line_.reset();
}

Session* ActiveSession() { return g_session.get(); }

// The reference is good until DiscardSession or the next StartSession.
Session& StartSession() {
  g_session = std::make_unique<Session>(CurrentPlatform());
  return *g_session;
}

// Destroying the session runs End, which also puts the terminal back.
void DiscardSession() { g_session.reset(); }

}  // namespace doorkit
