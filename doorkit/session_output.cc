// Where the session's bytes go (the caller's line, the local view, the
// console) and the colour in effect on the caller's screen.
#include "doorkit/ansi_strip.h"
#include "doorkit/door_kit.h"
#include "doorkit/pc_colours.h"
#include "doorkit/session.h"

namespace doorkit {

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
  if (output_lost_ && !in_fatal_) CarrierLost("DoorKit SUB.", "      * Carrier lost: the screen output failed.");
}

void Session::SendText(std::string_view text) {
  if (ansi && text.find('\x1b') != std::string_view::npos) ForgetColour();
  Send(text);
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

void Session::ShowClosingLine() {
  if (output_lost_) return;
  SetColour(7);
  Send(CrLf + "Returning to the " + BbsName() + CrLf);
}

}  // namespace doorkit
