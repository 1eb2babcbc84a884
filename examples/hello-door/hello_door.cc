// hello-door: a small, complete door on the door kit. It greets the caller
// by the name the board gave, asks what to call them, shows a screen, and
// offers a menu of two choices that it waits on for MENUWAIT= seconds.
//
// Exit codes: 0 the caller chose to leave; 10 no choice within MENUWAIT=
// seconds; the kit's own (1 to 8, 20) on its fatal errors.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/caller_info.h"
#include "doorkit/colours.h"
#include "doorkit/door_kit.h"
#include "doorkit/program.h"
#include "doorkit/version.h"
#include "doorkit/wait_key.h"

namespace {

using namespace doorkit;

constexpr int kLeftByChoice = 0;
constexpr int kNoChoiceInTime = 10;
// The door's own configuration key, beside the kit's.
constexpr std::string_view kDoorKeys[] = {"MENUWAIT"};
constexpr int kDefaultMenuWaitSeconds = 30;

int MenuWaitSeconds() {
  const std::string text = GetConfigVar("MENUWAIT");
  int seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    seconds = seconds * 10 + (c - '0');
    if (seconds > 3600) break;
  }
  return seconds > 0 ? seconds : kDefaultMenuWaitSeconds;
}

std::string CharsetName(CallerCharset charset) { return charset == CallerCharset::kUtf8 ? "UTF-8" : "CP437"; }

void ShowWhatTheKitKnows(const CallerInfo& caller) {
  PrintText(Attribute(kLightCyan), 1, "");
  PrintText(-1, 1, "  Name ........ " + caller.name);
  PrintText(-1, 1, "  Alias ....... " + (caller.alias.empty() ? std::string("(none in the drop file)") : caller.alias));
  PrintText(-1, 1, "  Node ........ " + (caller.node ? std::to_string(*caller.node) : std::string("(not given)")));
  PrintText(-1, 1, "  Time left ... " + std::to_string(caller.seconds_left / 60) + " minutes");
  PrintText(-1, 1,
            std::string("  Screens ..... ") + (caller.ansi ? "ANSI" : "plain") + ", " + std::to_string(caller.columns) +
                " x " + std::to_string(caller.rows) + ", " + CharsetName(caller.charset));
  PrintText(-1, 1, std::string("  Where ....... ") + (caller.local ? "at the board's keyboard" : "on a line"));
}

void RunHelloDoor(const std::string& command_line) {
  ProgramName = "HELLO-DOOR";
  HelpFileName = "hello.hlp";
  ErrorFileName = "hello.err";
  SetProgramConfigKeys(kDoorKeys);
  DoorInit(command_line);

  CallerInfo caller = GetCallerInfo();
  ClearScreen();
  PrintText(Attribute(kYellow), 1, "Hello, " + caller.name + "!");
  std::string name = InputLine(Attribute(kLightGrey), 30, 0, "", Attribute(kWhite), "",
                               "What shall I call you (Enter keeps that name)? ");
  if (name.empty()) name = caller.name;

  PrintFile(1, caller.ansi ? "hello.ans" : "hello.asc");
  const int wait_seconds = MenuWaitSeconds();
  for (;;) {
    PrintText(Attribute(kLightGreen), 1, "");
    PrintText(-1, 1, "Well met, " + name + ". Door kit " DOORKIT_VERSION_STRING ".");
    PrintText(Attribute(kWhite), 0, "  [1]");
    PrintText(Attribute(kLightGrey), 1, " What the kit knows of you");
    PrintText(Attribute(kWhite), 0, "  [2]");
    PrintText(Attribute(kLightGrey), 1, " Leave");
    PrintText(Attribute(kLightGrey), 0, "Your choice (" + std::to_string(wait_seconds) + " seconds): ");
    const std::optional<std::string> key = WaitKey(std::chrono::seconds(wait_seconds));
    if (!key) {
      PrintText(Attribute(kLightRed), 1, "");
      PrintText(-1, 1, "No choice in " + std::to_string(wait_seconds) + " seconds. Goodbye, " + name + ".");
      ExitDoor(kNoChoiceInTime);
    }
    // An extended key (NUL and a scan code) is not echoed.
    PrintText(Attribute(kWhite), 1, (*key)[0] == '\0' ? "" : *key);
    if (*key == "1") ShowWhatTheKitKnows(GetCallerInfo());
    if (*key == "2") {
      PrintText(Attribute(kLightGreen), 1, "Goodbye, " + name + ".");
      ExitDoor(kLeftByChoice);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command_line = argc > 1 ? argv[1] : "";
  return doorkit::RunProgram([&] { RunHelloDoor(command_line); });
}
