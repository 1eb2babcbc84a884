// A small door for the kit's end-to-end tests of its author operations: it
// reports the key events it reads until Enter, then edits two lines (one
// plain with an initial text, one masked), and reports each result as hex
// CP437 bytes between markers, so a test driving it over a pty or a socket
// reads what the kit made of the caller's bytes whatever the line's
// character set.
#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/keys.h"
#include "doorkit/line_edit.h"
#include "doorkit/program.h"
#include "doorkit/wait_key.h"

namespace {

using namespace doorkit;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

void Report(const std::string& what, const std::string& text) { PrintText(7, 1, "<<" + what + " " + text + ">>"); }

void Body(const std::string& command_line) {
  ProgramName = "KITPROBE";
  HelpFileName = "kitprobe.hlp";
  ErrorFileName = "kitprobe.err";
  DoorInit(command_line);
  PrintText(7, 1, "keys?");
  std::string events;
  for (;;) {
    const std::optional<KeyEvent> event = ReadKeyEvent();
    if (!event) continue;
    if (event->kind == KeyEvent::Kind::kEnter) break;
    switch (event->kind) {
      case KeyEvent::Kind::kExtended: events += "E" + std::to_string(static_cast<int>(event->extended)) + " "; break;
      case KeyEvent::Kind::kCharacter: events += "C" + Hex(std::string(1, event->character)) + " "; break;
      default: events += "K" + std::to_string(static_cast<int>(event->kind)) + " "; break;
    }
  }
  Report("keys", events);
  const std::optional<std::string> line = EditLine({.prompt = "line? ", .initial = "ab", .max_length = 8});
  Report("line", line ? Hex(*line) : "cancelled");
  const std::optional<std::string> secret = EditLine({.prompt = "secret? ", .masked = true});
  Report("secret", secret ? Hex(*secret) : "cancelled");
  ExitDoor(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command_line = argc > 1 ? argv[1] : "";
  return RunProgram([&] { Body(command_line); });
}
