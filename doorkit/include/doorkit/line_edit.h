// A line editor for a door's questions: the caller types a line with the
// cursor keys, Home and End, Delete and Backspace, up to a maximum length,
// optionally masked for a password. It works alike on every line the kit
// serves (a terminal, a telnet socket, a serial port, the local console),
// ANSI or not, and in the caller's own characters on a UTF-8 line.
#ifndef DOORKIT_LINE_EDIT_H_
#define DOORKIT_LINE_EDIT_H_

#include <optional>
#include <string>

#include "doorkit/colours.h"

namespace doorkit {

struct LineEditOptions {
  // Shown before the line, in prompt_colour (an attribute, as PrintText
  // takes it: Attribute(kYellow)); the line is typed in input_colour.
  std::string prompt{};
  int prompt_colour = Attribute(kLightGrey);
  int input_colour = Attribute(kWhite);
  // The text the line starts with (cut to max_length), the cursor at its
  // end. CP437, as every text the door writes.
  std::string initial{};
  // The most characters the line takes; 0 is the rest of an 80-column row
  // after the prompt (79 less the prompt's length, at least 1). Keep the
  // prompt and the line within one row of the caller's screen: the cursor
  // moves back with BS, which no terminal takes back over a wrapped row.
  int max_length = 0;
  // Shows '*' for each character typed (a password); the text returned is
  // what was typed.
  bool masked = false;
  // Escape gives up: EditLine returns nullopt. Off, Escape is ignored.
  bool escape_cancels = false;
};

// Shows the prompt and the initial text and reads a line until Enter, which
// moves to the next line and is not returned. Left and Right move the
// cursor, Home and End go to the ends, Backspace removes the character
// before the cursor and Delete the one under it, printable keys are inserted
// at the cursor while the line is shorter than max_length; other keys are
// ignored. The text is CP437: a UTF-8 caller's characters (CHARSET=UTF-8)
// arrive as one CP437 byte each, and one that CP437 lacks is not taken.
// Returns nullopt only for Escape with escape_cancels. It waits as every kit
// wait does (the time and keyboard limits, the caller gone, the sysop's F8
// end the program).
std::optional<std::string> EditLine(const LineEditOptions& options);

}  // namespace doorkit

#endif  // DOORKIT_LINE_EDIT_H_
