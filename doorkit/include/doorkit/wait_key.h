// A key wait with a timeout: for a door that shows a menu and moves on by
// itself when the caller types nothing (a screen that pages on, an idle
// prompt).
#ifndef DOORKIT_WAIT_KEY_H_
#define DOORKIT_WAIT_KEY_H_

#include <chrono>
#include <optional>
#include <string>

#include "doorkit/keys.h"

namespace doorkit {

// Waits up to `timeout` for one whole key from the caller's line or the
// local keyboard and returns it, as GetKey gives keys: a character, or
// "\0" and the scan code for an extended key. Returns nullopt when the time
// ran out with no key. A timeout below 1 ms is 1 ms: a key already typed is
// taken, and the wait is at most that millisecond. The wait costs nothing
// while idle.
//
// It watches what every kit wait watches, and these end the program without
// returning: the caller's time limit and the keyboard limit (KBTIME=) spent,
// the caller's line hung up or the carrier lost (kit error 7, in the error
// file), an ending signal (SIGHUP, SIGTERM; error 7), the sysop's F8 on the
// local keyboard (exit code 0).
std::optional<std::string> WaitKey(std::chrono::milliseconds timeout);

// The same two waits giving a KeyEvent (keys.h) to switch on.
// ReadKeyEvent is GetKey's wait: a key, or nullopt when it woke without one
// (call it again). WaitKeyEvent is WaitKey's: nullopt when the time ran out.
std::optional<KeyEvent> ReadKeyEvent();
std::optional<KeyEvent> WaitKeyEvent(std::chrono::milliseconds timeout);

}  // namespace doorkit

#endif  // DOORKIT_WAIT_KEY_H_
