// The caller's session inside the kit: the settings DoorInit found, the
// output path to the screens, the key input with its deadlines, and the
// fatal-error path. One session exists from DoorInit to the program's end
// (active_session.h).
//
// The class is one object; its jobs are written in files named for them:
//   session.cc         starting, the caller's line, the limits, the end
//   session_output.cc  where the bytes go, and the colour in effect
//   key_sources.cc     where keys come from and how they are decoded
//   session_waits.cc   the deadline loop: keys, pauses, line and signal checks
//   output_waits.cc    output the line does not take at once: the same loop
//   fatal_error.cc     the kit's fatal errors and their report, notes on the line
//
// Where the bytes go. In local mode the console is the caller: the local
// view paints what they see on a terminal, or the bytes go out as they are
// when the console is no terminal. In board mode the caller is on a line:
// the console's own channel (standard input and output), or a socket or
// serial port beside it; the caller gets CP437 bytes as they stand in the
// screens (and never an ESC byte without ANSI graphics), and a console that
// is a terminal apart from the line shows the same screen through the local
// view, its keyboard typing for the caller and the sysop's F8 working there.
#ifndef DOORKIT_SESSION_H_
#define DOORKIT_SESSION_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/config/command_line.h"
#include "doorkit/door_config.h"
#include "doorkit/drop_file.h"
#include "doorkit/end_hook.h"
#include "doorkit/kit_errors.h"
#include "doorkit/os/platform.h"
#include "doorkit/screen/terminal_view.h"
#include "doorkit/session/key_decoder.h"

namespace doorkit {

// Without KBTIME=, a board caller may sit this long without a key.
inline constexpr int64_t kDefaultKeyboardLimitSeconds = 300;
// How long the rest of an escape sequence may take to arrive.
inline constexpr int64_t kEscapeWaitMs = 40;
// The pause after a fatal error's message.
inline constexpr int64_t kFatalPauseMs = 5000;
// How often a serial line's carrier is looked at while the kit waits or
// pauses. Other lines report their own hang-up and are not looked at.
inline constexpr int64_t kCarrierCheckMs = 1000;
// The most the session hands a channel in one WriteSome: a wrapper of the
// line holds at most its conversion of this while the line takes nothing.
inline constexpr size_t kOutputPieceBytes = 4096;
// The kit's closing texts at the end (the fatal error's lines, the closing
// line, the local view put back) may wait this long in all for a line that
// takes nothing; then they are dropped.
inline constexpr int64_t kClosingOutputMs = 1500;
// The sysop's local view beside a caller's line may take nothing this long
// before it is dropped, so the caller is not kept waiting for it.
inline constexpr int64_t kLocalViewStallMs = 2000;
// The colour of the kit's "Press any key to continue: " (light grey).
inline constexpr int kPromptColour = 7;
// Lines per page where the kit pages text.
inline constexpr int kPageLines = 23;
// The first line of a note in the error file about the caller's line
// (NoteAboutLine); the DEBUG report looks for it.
inline constexpr std::string_view kLineNoteHeading = "Note - the caller's line does not fit the door's settings";

class Session {
 public:
  explicit Session(const Platform& platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // What DoorInit found.
  CommandLine command_line;
  std::string config_path;
  std::string config_text;  // as read, for the DEBUG report's warnings
  DoorConfig config;
  std::string caller_name;
  std::string caller_alias;  // where the drop file has the field
  // The drop file read, its format and its other facts, for GetCallerInfo.
  std::string drop_path;
  std::optional<DropFormat> drop_format;
  DropFileFacts drop_facts;
  bool ansi = true;
  // The caller is the person at the local keyboard: there is no line.
  bool local = true;
  // The caller and their time came from a drop file.
  bool from_drop_file = false;
  int64_t caller_seconds_left = kMaxSecondsLeft;  // from the drop file
  // The node the drop file names, when it names one.
  std::optional<int> node;
  // The caller's security level, when the door has told the kit.
  std::optional<int> security_level;
  // The caller's window as the board passed it in the environment; the
  // line's own word (NAWS, a terminal's size) goes first.
  std::optional<WindowSize> board_window;
  // What board mode made of DOORFILE=, for the DEBUG report.
  std::vector<std::string> board_report;
  // DEBUG with the configuration's drop file in place: run by a board, or
  // by a sysop replaying a board session. The console may then be the
  // caller's own terminal (a board's standard-I/O door), so nothing is
  // asked there, no status line is shown, and the report names the drop
  // file's caller.
  bool debug_with_drop_file = false;
  // DoorInit has returned: an end from now on runs the door's end hook.
  bool end_hook_armed = false;

  Clock& clock() { return *platform_.clock; }
  // The console is a terminal: somebody may be at its keyboard.
  bool ConsoleIsTerminal() const { return platform_.console_is_terminal; }
  LineOpener* lines() { return platform_.lines; }

  // Board mode: the caller is on the console's own channel (standard input
  // and output). There is no local view and no local keyboard.
  void UseConsoleAsLine();
  // Board mode: the caller is on `line`; a console that is a terminal shows
  // what the caller sees and its keyboard stays live.
  void UseLine(std::unique_ptr<Channel> line);
  // Board mode: from now on the caller's line is what `wrap` makes of it (a
  // character-set conversion over the line opened above).
  void WrapLine(const std::function<std::unique_ptr<Channel>(Channel& line)>& wrap);

  // Starts the time limit and the keyboard limit, counted from the session's
  // start. In the local modes, and in board mode with nobody but the person
  // at the local keyboard and no drop file, both are 999 minutes whatever
  // the configuration says. Otherwise the time limit is the smaller of the
  // caller's time left and MAXTIME=, and the keyboard limit is KBTIME= or,
  // without it, 300 seconds.
  void SetLimits(int64_t seconds_left);
  int64_t TimeLimitSeconds() const { return (limit_deadline_ms_ - start_ms_) / 1000; }
  int64_t KeyboardLimitMs() const { return keyboard_limit_ms_; }
  // The whole seconds left before the time limit; 0 once it is reached.
  // (caller_facts.cc)
  int64_t SecondsLeft();
  // The caller's window as the kit pages for it: the line's word, else
  // board_window; nullopt locally and when nothing says.
  std::optional<WindowSize> CallerWindow();

  // Output. Send passes bytes in the caller's form; SendText removes escape
  // sequences first for a caller without ANSI graphics.
  void Send(std::string_view bytes);
  void SendText(std::string_view text);
  void SetColour(int attribute);  // sent only when it differs
  void RepeatLastColour();
  void ForgetColour() { colour_in_effect_ = -1; }
  void SetIceColours(bool on);

  // Input. Waits up to max_wait_ms (negative: until a key) for a whole key,
  // checking the time limits, the line and the sysop's F8 on the way; part
  // names the kit operation in a fatal-error report. nullopt when the wait
  // ran out.
  std::optional<std::string> WaitForKey(int64_t max_wait_ms, std::string_view part);

  // GetKey: a key already waiting, or else one sleep until the next thing
  // that can happen (a key, the time limit, the keyboard limit, the end of
  // a half-arrived escape sequence, a serial line's carrier check) and the
  // key it brought; nullopt when it brought none.
  std::optional<std::string> NextKey(std::string_view part);

  // "Press any key to continue: ", a key, the prompt erased.
  void PressAnyKey(std::string_view part);

  // Sends text in the caller's form, stopping every page: two lines fewer
  // than the caller's rows (the line's word, else board_window), so
  // kPageLines at the 25 rows assumed when nothing says. With no line, on
  // a local terminal of fewer than 25 rows, two fewer than its rows, each
  // page after the first on a cleared screen.
  void SendPaged(std::string_view caller_text, std::string_view part);

  // Sleeps whole seconds (or milliseconds), reading nothing; a signal that
  // ends the door, or the caller's line hanging up, ends the pause at once
  // (a serial line's carrier drop within a second).
  // `waiting_for`, when given, is what the program waits for: the report of
  // a caller gone meanwhile says so on a detail line of its own.
  void Pause(int64_t seconds, std::string_view part);
  void PauseMs(int64_t ms, std::string_view part, std::string_view waiting_for = {});
  // A pause while the door waits on something else (another node's lock):
  // as PauseMs, and the time limit and the keyboard limit end it too.
  void PauseWatchingLimits(int64_t ms, std::string_view part, std::string_view waiting_for);
  // When a wait meant to end at `until_ms` must end: inside the end hook no
  // later than the hook's own time (kEndHookTime), else then.
  int64_t WaitEndMs(int64_t until_ms) const { return EndHookCapMs(until_ms); }

  // The caller is gone (carrier lost, a hang-up or termination signal):
  // kit error 7, logged, with nothing more sent to the caller and no pause.
  // `also` is one more detail line after `detail`, when not empty.
  [[noreturn]] void CarrierLost(std::string_view part, const std::string& detail, const std::string& also = {});
  // The same with any number of detail lines after `detail`.
  [[noreturn]] void CarrierLost(std::string_view part, const std::string& detail, const std::vector<std::string>& also);

  // A run-time error of the program's (a board file that failed) while the
  // caller is gone, as every kit wait finds it (an ending signal, the
  // line's hang-up): ends as CarrierLost, the carrier's detail line first,
  // then "      * A board file failed meanwhile: <failure>." and the
  // failure's own detail lines. Returns, doing nothing, while the caller is
  // still there. Asks the line only now, on the way out: nothing is added
  // to a session whose files never fail.
  void EndIfCallerGone(std::string_view failure, const std::vector<std::string>& failure_details);

  // A kit fatal error: logs "Error # n occured within the <part>" (n is the
  // error's exit code) and the detail lines to the error file, shows the
  // caller's line (if any), where to look and the way back, waits 5 seconds
  // and ends the program.
  [[noreturn]] void Fatal(KitError error, std::string_view part, const std::vector<std::string>& details,
                          std::string_view caller_line = {});

  // A sign in the caller's input that TELNET= or CHARSET= does not fit the
  // line, from the line's wrapper (line_note.h): written to the error file
  // under kLineNoteHeading with the context line below, each note once per
  // session. Nothing else changes.
  void NoteAboutLine(const std::string& note);

  // The line every fatal-error report ends with, saying when and for whom:
  // "  At MM-DD-YYYY HH:MM:SS, node 3, caller Ada Reed".
  std::string ReportContextLine();
  // Where the session is, as that line says it: "node 1", "no node in the
  // drop file", "no drop file" or "local session".
  std::string PlaceText() const;

  // A run-time error ends the program: the kit's closing line (and nothing
  // of the error) to the caller, the screens restored.
  void EndAfterRunTimeError();

  // The local view's status line, below the 25-row screen on a terminal of
  // 26 rows or more: the program, the caller, their level when known and
  // the minutes left. Left out on a smaller terminal and where there is no
  // local view; the caller never receives it. The terminal's rows are asked
  // at the first refresh and then once per wait (AskConsoleRows), not for
  // every piece of output.
  void RefreshStatusLine();
  void AskConsoleRows();
  // When the minutes left next change (for the wait loop's deadline); the
  // far future when no status line is shown.
  int64_t NextStatusRefreshMs();

  // The warning that the caller's time is nearly spent (time_warning.cc):
  // off until the door gives the minutes left at which it is shown; an
  // empty list turns it off again.
  void SetTimeWarnings(std::vector<int> minutes_left);
  // In the key waits: shows the warning once the time left reaches the next
  // of the minutes given.
  void WarnOfTime();
  // When the next warning is due (for the wait loop's deadline); the far
  // future when none is.
  int64_t NextTimeWarningMs() const;
  // How many warnings have been shown, so a line editor knows to show its
  // line again below one.
  int TimeWarningsShown() const { return time_warnings_shown_; }

  // The kit's closing line, then the screens restored; idempotent.
  void ShowClosingLine();
  void End();
  // The door's end hook, the closing line, the screens restored, and the
  // program ended with the exit code (ExitDoor, the sysop's F8). Inside the
  // end hook it ends the hook only.
  [[noreturn]] void Exit(int exit_code, EndReason reason = EndReason::kDoorExit);

  std::string BbsName() const;

 private:
  // Takes `attribute` as the colour in use and gives the escape sequence
  // that sets it, "" when it is in effect already or the caller has no ANSI.
  std::string ColourChange(int attribute);
  // Where keys come from: the caller's channel, and the local keyboard when
  // it is apart from it. Each has its own decoder, so a sequence cut between
  // reads on one is never mixed with bytes from the other.
  struct KeySource {
    Channel* channel;
    KeyDecoder decoder;
    bool local_keyboard;  // the sysop's F8 acts here
    int64_t partial_since_ms = -1;
    bool open = true;
  };

  void Show(std::string_view bytes);
  // The carrier's detail line for an ending signal, and for the line's hang-up.
  static std::string SignalReceivedDetail(int signal_number);
  static constexpr char kHungUpDetail[] = "      * Carrier lost: the line has hung up.";
  // Each ends the program as CarrierLost(part, ..., also) when the caller is gone.
  void CheckSignal(std::string_view part, const std::string& also = {});
  void CheckLine(std::string_view part, const std::string& also = {});
  void CheckTime(std::string_view part);
  static constexpr int64_t kNoDeadline = INT64_MAX;
  // When the wait for a key must wake even if no key comes: the nearest of
  // `give_up_ms` and the deadlines; kNoDeadline if never.
  int64_t NextWakeMs(int64_t give_up_ms);
  // One round of the wait: the checks, then a key already decoded, else one
  // sleep until `give_up` or the next deadline and the key it brought.
  // `input_came` tells whether the sleep was ended by input.
  std::optional<std::string> WaitRound(int64_t give_up_ms, std::string_view part, bool* input_came = nullptr);
  // The same inside the end hook: no checks that end the program, nothing
  // from a caller gone, the hook's deadline in place of the limits.
  std::optional<std::string> EndHookWaitRound(int64_t give_up_ms, std::string_view part, bool* input_came);
  // A whole key from a source, settling an escape sequence whose rest has
  // not come in time.
  std::optional<std::string> DecodedKey();
  Channel* Caller() { return line_ ? line_ : platform_.console; }
  // Waits up to timeout_ms for input and feeds it to the decoders; true when
  // input was read (not when the wait ended by time, a signal, or a ready
  // channel that had nothing after all).
  bool ReadKeys(int64_t timeout_ms, std::string_view part);
  void Take(KeySource& source, ReadStatus status, const std::string& bytes, std::string_view part);
  std::string TakeKey(KeySource& source, std::string key);
  // Sleeps up to ms watching the caller's line for a hang-up (a serial line
  // looked at every second); false as soon as a signal or the line says the
  // caller has gone.
  bool SleepWatching(int64_t ms);
  bool CallerGone();

  // How handing bytes to a channel ended: all taken; the other side gone;
  // or the wait for room stopped (an ending signal, the line's hang-up, the
  // time limit, the keyboard limit, the closing texts' time, the local
  // view's stall) with the rest dropped.
  enum class PutResult { kDone, kGone, kStopped };
  // Hands `bytes` to `channel` a piece at a time; when it takes no more,
  // waits for room in the kit's one wait (WaitForRoom). `stall_ms` is how
  // long it may take nothing at all before the wait stops (kNoDeadline:
  // only the limits stop it).
  PutResult PutBytes(Channel& channel, std::string_view bytes, int64_t stall_ms = kNoDeadline);
  // One sleep until `channel` has room, the caller's line hangs up, an
  // ending signal comes or a deadline passes; false when the wait must stop.
  bool WaitForRoom(Channel& channel, int64_t stall_until_ms);
  // After output that stopped: the door ends as the reason says (an ending
  // signal, the line's hang-up, a limit).
  void EndForStoppedOutput(std::string_view part);
  // The kit's closing texts begin: from now on they may wait
  // kClosingOutputMs in all.
  void StartClosing();

  // The door's end hook (end_hook.h), once per session, before the closing
  // texts: its waits and output bounded by kEndHookTime, the ends they would
  // make held back, output dropped and key waits returning at once when the
  // caller is gone. (end_hook_run.cc)
  void RunEndHook(EndReason reason, int exit_code);
  // What a fatal error tells the hook.
  EndReason EndReasonFor(KitError error);
  // Leaves the hook early: a fatal error or ExitDoor inside it.
  struct EndHookCut {};
  // The hook's own deadline in place of the session's limits.
  int64_t EndHookCapMs(int64_t until_ms) const {
    return in_end_hook_ ? std::min(until_ms, end_hook_until_ms_) : until_ms;
  }

  Platform platform_;
  bool in_end_hook_ = false;
  bool end_hook_ran_ = false;
  int64_t end_hook_until_ms_ = INT64_MAX;
  bool terminal_entered_ = false;
  std::unique_ptr<TerminalView> view_;
  std::unique_ptr<Channel> own_line_;      // a socket or serial port
  std::unique_ptr<Channel> wrapped_line_;  // over own_line_ or the console
  Channel* line_ = nullptr;                // board mode: the caller's channel
  std::vector<KeySource> sources_;         // the caller's first
  int64_t start_ms_ = 0;
  int64_t limit_deadline_ms_ = 0;
  int64_t keyboard_limit_ms_ = 0;
  int64_t last_key_ms_ = 0;
  std::vector<int> time_warnings_;  // minutes left, largest first, not yet shown
  int time_warnings_shown_ = 0;
  int colour_in_effect_ = -1;  // -1: unknown
  int console_rows_ = -1;      // the local terminal's rows as last asked; -1: not yet
  int last_colour_ = 7;
  bool output_lost_ = false;       // nothing more can reach the caller
  bool output_stopped_ = false;    // the last output stopped waiting for room
  bool output_was_stuck_ = false;  // the door ends for output that stopped so
  bool output_dropped_ = false;    // the closing texts ran out of time: no error
  int64_t last_output_ms_ = 0;     // when the caller's line last took bytes
  int64_t closing_until_ms_ = kNoDeadline;
  bool console_lost_ = false;            // nothing more can reach the local console
  std::vector<std::string> line_notes_;  // written this session
  bool in_fatal_ = false;
  bool ended_ = false;
};

}  // namespace doorkit

#endif  // DOORKIT_SESSION_H_
