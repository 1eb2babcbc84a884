// What the kit runs on: its clock, the local console and the way to a
// board caller's line. The real program
// uses the system clock and the process's terminal; tests put in fakes.
#ifndef DOORKIT_PLATFORM_H_
#define DOORKIT_PLATFORM_H_

#include "doorkit/channel.h"
#include "doorkit/clock.h"
#include "doorkit/line_opener.h"

namespace doorkit {

struct Platform {
  Clock* clock = nullptr;
  Channel* console = nullptr;    // keyboard in, screen out
  bool console_is_terminal = false;  // draw screens through the local view
  bool console_utf8 = false;         // the terminal takes UTF-8 glyphs
  // The real console: raw mode for the session, signals caught.
  bool own_terminal = false;
  // Ending the session ends the process (the real program); otherwise the
  // end is thrown as DoorExit for a test to catch.
  bool owns_process = false;
  // Board callers on a socket or a serial port. Without it, a board caller
  // can only be on the console's channel (standard input and output).
  LineOpener* lines = nullptr;
};

// The system clock, standard input and output, and the system's lines.
Platform SystemPlatform();

// The platform the next DoorInit uses (the system one unless replaced).
const Platform& CurrentPlatform();
void UsePlatform(const Platform& platform);

}  // namespace doorkit

#endif  // DOORKIT_PLATFORM_H_
