// The local name question.
#include "doorkit/session/local_login.h"

#include "doorkit/dos_text.h"
#include "doorkit/program_exit.h"
#include "doorkit/session/key_decoder.h"
#include "doorkit/session/line_editor.h"

namespace doorkit {

std::string AskCallerName(Session& session, const std::string& sysop_name) {
  session.SendText("Enter First & Last name to use (Default=" + sysop_name + "): ");
  std::string name;
  const bool debug = session.command_line.mode == StartMode::kDebug;
  for (;;) {
    // The timeout starts afresh with each key, so it limits the silence, not the whole answer.
    const std::optional<std::string> key =
        session.WaitForKey(debug ? kDebugNameQuestionTimeoutMs : kNameQuestionTimeoutMs, "DoorInit SUB.");
    // Tested before the general timeout, so in DEBUG only Escape ends the program. A half-typed
    // name is dropped for the sysop's.
    if (!key && debug) {
      session.Send(CrLf + "Timeout!" + CrLf);
      return sysop_name;
    }
    if (!key || *key == kEscape) {
      session.Send(CrLf);
      if (!key) session.Send("Timeout!" + CrLf);
      // Puts the terminal back before the program ends.
      session.End();
      EndProgram(0);
    }
    if (EditLine(session, name, *key, kNameMaxLength)) return name.empty() ? sysop_name : name;
  }
}

}  // namespace doorkit
