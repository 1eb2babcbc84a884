// The door's end hook: one function the door registers, which the kit calls
// once when the session ends, told why, before the kit's closing texts. A
// game saves its player's state there, whatever ended the session.
//
// The hook runs on the door's own thread, inside the kit operation that
// ends the session, while the door's objects are all still alive; after
// it the kit shows its closing texts, restores the screens and, under
// RunProgram (program.h), unwinds the door's stack back to RunProgram,
// which returns the exit code (destructors and stream flushes run).
//
// Inside the hook:
//   - the kit's waits and output take at most kEndHookTime in all, counted
//     on the kit's clock: a key wait then returns nullopt (InputLine and
//     EditLine their text so far, PressAnyKey returns), a pause ends, and
//     output the line does not take is dropped;
//   - with the caller gone (a hang-up, an ending signal) nothing reaches
//     them: output is dropped and every key wait returns at once;
//   - the limits, a hang-up and the ending signals do not end the program:
//     the session is ending already;
//   - ExitDoor, or a fatal kit error (a screen file missing), ends the hook
//     only; a fatal error is written to the error file first. The exit code
//     stays the one the session was ending with;
//   - an exception out of the hook is written to the error file as a
//     run-time error line, and the end goes on with its own exit code.
// The door's own computation in the hook is not cut short; a second ending
// signal then forces the program out (128 + the signal), as at any time.
//
// The hook runs only for ends after DoorInit has returned (the DEBUG report
// and DoorInit's own errors come before there is a game to save), and not
// for an exception of the door's own that leaves RunProgram's body: the
// body's objects are gone by then (a door catches its own exceptions).
#ifndef DOORKIT_END_HOOK_H_
#define DOORKIT_END_HOOK_H_

#include <chrono>
#include <functional>

namespace doorkit {

// Why the session ends.
enum class EndReason {
  kDoorExit,       // the door called ExitDoor
  kSysopExit,      // the sysop's F8 on the local keyboard (exit code 0)
  kHangUp,         // the caller is gone: a hang-up, the carrier, an ending signal (7)
  kTimeLimit,      // the caller's time is spent (3)
  kKeyboardLimit,  // no key within the keyboard limit, KBTIME= (3)
  kKitError,       // another of the kit's fatal errors (a file that keeps failing)
};

struct SessionEnd {
  EndReason reason;
  int exit_code;  // the code the program ends with
};

using EndHook = std::function<void(const SessionEnd& end)>;

// The most the kit's waits and output inside the hook take in all.
inline constexpr std::chrono::milliseconds kEndHookTime{5000};

// Registers the hook (an empty function removes it); a later call replaces
// an earlier one. It may be set before or after DoorInit, and runs at most
// once per program.
void SetEndHook(EndHook hook);

// A name for the reason, for a door's own log: "door exit", "sysop exit",
// "hang-up", "time limit", "keyboard limit", "kit error".
const char* EndReasonName(EndReason reason);

}  // namespace doorkit

#endif  // DOORKIT_END_HOOK_H_
