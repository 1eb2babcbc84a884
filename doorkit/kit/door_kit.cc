// The kit's operations, on the session DoorInit starts.
#include "doorkit/door_kit.h"

#include <cstring>

#include "doorkit/cp437.h"
#include "doorkit/file_names.h"
#include "doorkit/kit/caller_line.h"
#include "doorkit/kit/kit_files.h"
#include "doorkit/kit_errors.h"
#include "doorkit/program.h"
#include "doorkit/screen/ansi_strip.h"
#include "doorkit/screen/screen_file.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/line_editor.h"
#include "doorkit/session/local_login.h"
#include "doorkit/session/session.h"

namespace doorkit {

namespace {

// Operations other than DoorInit need the session; a door that calls one
// first has a bug, and gets a session with the defaults rather than a crash.
Session& S() { return SessionForOperation(); }

}  // namespace

void DoorInit(const std::string& command_line) {
  Session& session = StartSession();
  session.command_line = ParseCommandLine(UpperCaseCp437(command_line));
  const StartMode mode = session.command_line.mode;

  if (mode == StartMode::kHelp) ShowHelpFile(session);

  ReadConfigFile(session);
  session.config = ParseDoorConfig(session.config_text);
  ConnectCaller(session);
  session.SetLimits(session.from_drop_file ? session.caller_seconds_left : kMaxSecondsLeft);

  // Without a drop file (local modes, DIRECT) the kit's own defaults hold and
  // the person at the keyboard or on the port gives their name.
  if (!session.from_drop_file) {
    session.ansi = true;
    const std::string sysop = SysopName(session.config.kit);
    // DEBUG with no terminal (a script, ssh without one) has nobody to ask:
    // it takes the sysop's name, as Enter would, and writes its report. With
    // the drop file in place the terminal may be the caller's (a board that
    // runs the door on the caller's pty): the drop file's caller is taken and
    // nothing is asked.
    if (!session.debug_with_drop_file) {
      const bool ask = mode != StartMode::kLocalNoName && !(mode == StartMode::kDebug && !session.ConsoleIsTerminal());
      session.caller_name = ask ? AskCallerName(session, sysop) : sysop;
    }
  }
  if (mode == StartMode::kDebug) {
    session.Fatal(KitError::kCarrierLost, "DoorInit SUB.", DebugReport(session));
  }
  session.end_hook_armed = true;
}

std::string ConfigFileRead() { return S().config_path; }

std::string SessionPlace() { return S().PlaceText(); }

std::string GetConfigVar(const std::string& name) { return LookUpConfigVar(S().config.stored_lines, name); }

void SetCallerSecurityLevel(int level) {
  Session& session = S();
  session.security_level = level;
  session.RefreshStatusLine();
}

int Ansi() { return S().ansi ? kTrue : kFalse; }

void ClearScreen() { S().Send(S().ansi ? "\x1b[2J\x1b[H" : "\x0c"); }

void PrintText(int colour, int line_break, const std::string& text) {
  Session& session = S();
  if (colour >= 0) {
    session.SetColour(colour);
  } else if (colour == -2) {
    session.RepeatLastColour();
  }
  session.SendText(text);
  if (line_break != 0) session.Send(CrLf);
}

int ColorAttr(int foreground, int background) { return foreground + 16 * background + (foreground > 15 ? 112 : 0); }

std::string InputLine(int prompt_colour, int max_length, int /*mode*/, const std::string& initial, int input_colour,
                      const std::string& hot_keys, const std::string& prompt) {
  Session& session = S();
  PrintText(prompt_colour, 0, prompt);
  const int limit_wanted = max_length > 0 ? max_length : 77 - static_cast<int>(prompt.size());
  const size_t limit = static_cast<size_t>(limit_wanted < 1 ? 1 : limit_wanted);
  session.SetColour(input_colour);

  std::string text = initial.substr(0, limit);
  session.SendText(text);
  for (;;) {
    // No key comes only inside the end hook, when its time is spent or the
    // caller is gone: the line stands as typed.
    const std::optional<std::string> waited = session.WaitForKey(-1, "InputLine SUB.");
    if (!waited) return text;
    const std::string& key = *waited;
    if (text.empty() && IsPrintableKey(key) &&
        UpperCaseCp437(hot_keys).find(UpperCaseCp437(key)) != std::string::npos) {
      session.Send(key + CrLf);
      return key;
    }
    if (EditLine(session, text, key, limit)) return text;
  }
}

// With no key waiting, GetKey sleeps until the next thing that can happen
// rather than for a fixed slice: a door polling it in a loop then costs
// nothing while its caller is idle, and a key still wakes it at once.
std::string GetKey() { return S().NextKey("GetKey SUB.").value_or(""); }

void PressAnyKey() { S().PressAnyKey("PressAnyKey SUB."); }

void PrintFile(int mode, const std::string& file_name) {
  Session& session = S();
  const std::optional<std::string> path = FindFile(file_name);
  if (!path) {
    session.Fatal(KitError::kScreenMissing, "PrintFile SUB.", {NotFoundDetail(file_name)});
  }
  const std::string contents = ReadKitFile(session, *path, "PrintFile SUB.");
  const ScreenFile screen = CutScreenFile(contents);
  std::string text = LoneLfToCrLf(screen.body);
  if (!session.ansi) text = StripAnsi(text);

  if (mode > 0) ClearScreen();
  session.SetIceColours(screen.ice_colours);
  if (mode == 2 || mode == -2) {
    session.Send(text);
  } else {
    session.SendPaged(text, "PrintFile SUB.");
  }
  // The screen has set colours of its own.
  session.ForgetColour();
}

void PauseSeconds(int seconds) { S().Pause(seconds, "Pause SUB."); }

void PauseMilliseconds(int milliseconds) { S().PauseMs(milliseconds, "Pause SUB."); }

void PauseMilliseconds(int milliseconds, std::string_view waiting_for) {
  S().PauseMs(milliseconds, "Pause SUB.", waiting_for);
}

std::tm LocalTimeNow() { return S().clock().LocalTime(); }

void ExitDoor(int exit_code) {
  if (Session* session = ActiveSession()) session->Exit(exit_code);
  EndProgram(exit_code);
}

}  // namespace doorkit
