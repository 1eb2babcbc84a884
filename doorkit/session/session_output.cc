// Where the session's bytes go (the caller's line, the local view, the
// console) and the colour in effect on the caller's screen.
#include <algorithm>
#include <string>

#include "doorkit/dos_text.h"
#include "doorkit/program_names.h"
#include "doorkit/screen/ansi_strip.h"
#include "doorkit/screen/pc_colours.h"
#include "doorkit/session/session.h"

namespace doorkit {

void Session::Show(std::string_view bytes) {
  if (output_lost_ || bytes.empty()) return;
  Channel& caller = line_ ? *line_ : *platform_.console;
  if (line_ || !view_) {
    switch (PutBytes(caller, bytes)) {
      case PutResult::kDone: break;
      case PutResult::kGone: output_lost_ = true; return;
      case PutResult::kStopped:
        // The kit's closing texts have had their chance; otherwise the
        // door ends for what stopped the wait (Send).
        if (closing_until_ms_ != kNoDeadline) {
          output_lost_ = true;
          output_dropped_ = true;
        } else {
          output_stopped_ = true;
        }
        return;
    }
  }
  if (view_ && !console_lost_) view_->Show(bytes);
}

void Session::Send(std::string_view bytes) {
  RefreshStatusLine();
  // Whatever a kit operation sends, a caller without ANSI graphics never
  // gets an escape sequence.
  if (!ansi && bytes.find('\x1b') != std::string_view::npos) {
    Show(StripAnsi(bytes));
  } else {
    Show(bytes);
  }
  if (in_fatal_ || in_end_hook_) return;
  if (output_stopped_) EndForStoppedOutput("DoorKit SUB.");
  if (output_lost_ && !output_dropped_) {
    CarrierLost("DoorKit SUB.", "      * Carrier lost: the screen output failed.");
  }
}

void Session::SendText(std::string_view text) {
  if (ansi && text.find('\x1b') != std::string_view::npos) ForgetColour();
  Send(text);
}

std::string Session::ColourChange(int attribute) {
  last_colour_ = attribute;
  if (attribute == colour_in_effect_) return "";
  colour_in_effect_ = attribute;
  return ansi ? SgrForAttribute(attribute) : "";
}

void Session::SetColour(int attribute) {
  if (const std::string change = ColourChange(attribute); !change.empty()) Send(change);
}

void Session::RepeatLastColour() {
  colour_in_effect_ = last_colour_;
  if (ansi) Send(SgrForAttribute(last_colour_));
}

void Session::SetIceColours(bool on) {
  if (view_) view_->SetIceColours(on);
}

namespace {

constexpr int64_t kMinuteMs = 60000;
constexpr int kStatusLineRows = TerminalView::kRows + 1;

// The minutes of the time limit begun, as the status line counts them.
int64_t MinutesBegun(int64_t left_ms) { return (left_ms + kMinuteMs - 1) / kMinuteMs; }

}  // namespace

void Session::AskConsoleRows() { console_rows_ = platform_.console_rows ? platform_.console_rows() : 0; }

void Session::RefreshStatusLine() {
  if (!view_ || console_lost_ || debug_with_drop_file) return;
  if (console_rows_ < 0) AskConsoleRows();
  if (console_rows_ < kStatusLineRows) {
    view_->SetStatusLine("");
    return;
  }
  const int64_t left_ms = std::max<int64_t>(0, limit_deadline_ms_ - clock().NowMs());
  const int64_t minutes = MinutesBegun(left_ms);
  std::string text =
      " " + ProgramName + "   " + (caller_name.empty() ? std::string("(caller not known yet)") : caller_name);
  if (security_level) text += "   Level " + std::to_string(*security_level);
  text += "   " + std::to_string(minutes) + " min left";
  view_->SetStatusLine(text);
}

int64_t Session::NextStatusRefreshMs() {
  if (!view_ || console_lost_) return kNoDeadline;
  const int64_t now = clock().NowMs();
  const int64_t left_ms = limit_deadline_ms_ - now;
  if (left_ms <= 0) return kNoDeadline;
  return now + left_ms - (MinutesBegun(left_ms) - 1) * kMinuteMs;
}

void Session::ShowClosingLine() {
  if (output_lost_) return;
  StartClosing();
  // The colour and the line go out in one write: the last a door sends.
  Send(ColourChange(7) + CrLf + "Returning to the " + BbsName() + CrLf);
}

}  // namespace doorkit
