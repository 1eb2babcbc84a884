// The caller's session inside the kit: the settings DoorInit found, the
// output path to the screens, the key input with its deadlines, and the
// fatal-error path. One session exists from DoorInit to the program's end.
#ifndef DOORKIT_SESSION_H_
#define DOORKIT_SESSION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/command_line.h"
#include "doorkit/console_io.h"
#include "doorkit/door_config.h"
#include "doorkit/key_decoder.h"
#include "doorkit/platform.h"
#include "doorkit/terminal_view.h"

namespace doorkit {

// Local sessions: the caller's time and the keyboard limit.
inline constexpr int64_t kLocalTimeLimitSeconds = 59940;
// Without KBTIME=, a board caller may sit this long without a key.
inline constexpr int64_t kDefaultKeyboardLimitSeconds = 300;
// How long the rest of an escape sequence may take to arrive.
inline constexpr int64_t kEscapeWaitMs = 40;
// GetKey's longest sleep when no key is waiting.
inline constexpr int64_t kGetKeySliceMs = 100;
// The pause after a fatal error's message.
inline constexpr int64_t kFatalPauseMs = 5000;
// Lines per page where the kit pages text.
inline constexpr int kPageLines = 23;

class Session {
 public:
  explicit Session(const Platform& platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // What DoorInit found.
  CommandLine command_line;
  std::string config_path;
  DoorConfig config;
  std::string caller_name;
  bool ansi = true;
  bool local = true;
  int64_t caller_seconds_left = kLocalTimeLimitSeconds;  // from the drop file

  Clock& clock() { return *platform_.clock; }

  // Starts the time limit (the smaller of the caller's time left and
  // MAXTIME=) and the keyboard limit, counted from the session's start.
  void SetLimits(int64_t seconds_left);
  int64_t TimeLimitSeconds() const { return (limit_deadline_ms_ - start_ms_) / 1000; }
  int64_t KeyboardLimitMs() const { return keyboard_limit_ms_; }

  // Output. Send passes bytes in the caller's form; SendText removes escape
  // sequences first for a caller without ANSI graphics.
  void Send(std::string_view bytes);
  void SendText(std::string_view text);
  void SetColour(int attribute);       // sent only when it differs
  void RepeatLastColour();
  void ForgetColour() { colour_in_effect_ = -1; }
  void SetIceColours(bool on);

  // Input. Waits up to max_wait_ms (negative: until a key) for a whole key,
  // checking the time limits, the line and the sysop's F8 on the way; part
  // names the kit operation in a fatal-error report. nullopt when the wait
  // ran out.
  std::optional<std::string> WaitForKey(int64_t max_wait_ms, std::string_view part);

  // "Press any key to continue: ", a key, the prompt erased.
  void PressAnyKey(std::string_view part);

  // Sends text in the caller's form, stopping every kPageLines lines.
  void SendPaged(std::string_view caller_text, std::string_view part);

  // Sleeps whole seconds, reading nothing; a signal that ends the door is
  // still honoured.
  void Pause(int64_t seconds, std::string_view part);

  // A kit fatal error: logs "Error # n occured within the <part>" and the
  // detail lines to the error file, shows the caller's line (if any), where
  // to look and the way back, waits 5 seconds and ends the program.
  [[noreturn]] void Fatal(int number, std::string_view part, const std::vector<std::string>& details,
                          std::string_view caller_line = {});

  // The kit's closing line, then the screens restored; idempotent.
  void ShowClosingLine();
  void End();

  std::string BbsName() const;

 private:
  void Show(std::string_view bytes);
  void CheckSignal(std::string_view part);
  void CheckTime(std::string_view part);
  std::string TakeKey(std::string key);

  Platform platform_;
  RawTerminal raw_terminal_;
  std::unique_ptr<TerminalView> view_;
  KeyDecoder decoder_;
  int64_t start_ms_ = 0;
  int64_t limit_deadline_ms_ = 0;
  int64_t keyboard_limit_ms_ = 0;
  int64_t last_key_ms_ = 0;
  int64_t partial_since_ms_ = -1;
  int colour_in_effect_ = -1;  // -1: unknown
  int last_colour_ = 7;
  bool output_lost_ = false;
  bool in_fatal_ = false;
  bool ended_ = false;
};

// The session DoorInit started, or nullptr.
Session* ActiveSession();
Session& StartSession();

// Ends and forgets the session; for tests and the program's last step.
void DiscardSession();

// The SGR sequence for a PC attribute byte.
std::string SgrForAttribute(int attribute);

}  // namespace doorkit

#endif  // DOORKIT_SESSION_H_
