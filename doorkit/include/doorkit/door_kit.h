// The door kit: everything about the caller's session that the doors use.
// A door sets its names, calls DoorInit with its upper-cased command line,
// talks to the caller with the operations below and ends with ExitDoor.
// The kit checks the caller's time limit, keyboard inactivity and the line
// inside its own waits, and ends the program itself on its fatal errors
// (kit_errors.h).
#ifndef DOORKIT_DOOR_KIT_H_
#define DOORKIT_DOOR_KIT_H_

#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/dos_text.h"
#include "doorkit/program_names.h"

namespace doorkit {

// The kit's flags.
inline constexpr int kTrue = -1;
inline constexpr int kFalse = 0;

// The program's names (program_names.h) are set before DoorInit.

// Reads the configuration file and the drop file and opens the caller's
// line. The command line is one word: "", LOCAL, NONE, DEBUG, ? or the name
// of the configuration file.
void DoorInit(const std::string& command_line);

// Lines the door adds to the DEBUG report, for what only it knows (the
// files it would read); the hook runs when the report is written, after the
// kit's own lines. A new hook replaces the one before; an empty one removes
// it.
void SetDebugReportHook(std::function<std::vector<std::string>()> hook);

// The program's own configuration keys (upper case, without "="), which it
// reads through GetConfigVar; the DEBUG report names the lines that look
// like one of them but are not read as meant. The keys replace those given
// before (none at first); they are copied, so the texts may go after the
// call.
void SetProgramConfigKeys(std::span<const std::string_view> keys);

// Every %NAME% in `text` replaced by the environment variable NAME ("" when
// it is not set), as the kit does for DOORFILE=; a lone % stays as it is.
// The names that are not set are added to `unset` when it is given.
std::string ExpandEnvironment(const std::string& text, std::vector<std::string>* unset = nullptr);

// The text after NAME= in the first stored configuration line that holds it,
// in any case; "" when none does. Not trimmed.
std::string GetConfigVar(const std::string& name);

// The caller's security level, for the local status line (the kit cannot
// know it: it is in the board's user file).
void SetCallerSecurityLevel(int level);

// kTrue when the caller has ANSI graphics, else kFalse.
int Ansi();

// Clears the caller's and the local screen.
void ClearScreen();

// Shows text. A colour of 0 or more is sent when it differs from the colour
// in effect, -1 keeps the colour, -2 sends the last colour again. A line
// break other than 0 appends CR LF. Escape sequences are removed for a caller
// without ANSI graphics.
void PrintText(int colour, int line_break, const std::string& text);

// The attribute for a foreground and a background: foreground + 16 x
// background, plus 112 when the foreground is above 15 (blinking).
int ColorAttr(int foreground, int background);

// Shows the prompt and reads a line: typed characters are echoed, Backspace
// edits, Enter ends (and is not returned). A maximum length of 0 is 77 less
// the prompt's length. Only printable characters are taken. A hot key typed
// on an empty line is returned at once. The mode is accepted for the
// programs' sake; the kit has one way of reading a line.
std::string InputLine(int prompt_colour, int max_length, int mode, const std::string& initial, int input_colour,
                      const std::string& hot_keys, const std::string& prompt);

// The next key from the keyboard or the line. A key already waiting is
// returned at once. With none, it sleeps until input comes or the kit's next
// deadline is due (the time or keyboard limit, which the next call then ends
// the door for; the status line's next refresh; the end of a half-received
// escape sequence; a carrier check), and returns "" when it woke without a
// key; input that is not yet a whole key (a telnet command, the start of an
// escape sequence) sleeps on. So a loop around it idles without polling. An
// extended key is "\0" and its scan code. The sysop's F8 on the local
// keyboard ends the program with code 0.
std::string GetKey();

// "Press any key to continue: ", one key, then the prompt is erased.
void PressAnyKey();

// Shows a screen file on both screens. A mode above 0 clears the screen
// first; 2 and -2 show the whole file without paging, other modes stop every
// 23 lines. The file ends at its first ^Z or at its SAUCE record.
void PrintFile(int mode, const std::string& file_name);

// A pause of whole seconds during which nothing is read from the caller.
void PauseSeconds(int seconds);

// A short pause with the caller's line and the ending signals watched, for a
// door that waits on something outside the kit (a board file another process
// has locked): a caller gone ends the door as kit error 7, as in any wait.
// `waiting_for` names what the door waits for in that report, as a detail
// line "      * Waiting for <waiting_for>." ("the lock of USERS.DAT record
// 2 (/bbs/main/MWORK/USERS.DAT)").
void PauseMilliseconds(int milliseconds);
void PauseMilliseconds(int milliseconds, std::string_view waiting_for);

// The current local date and time, from the kit's clock.
std::tm LocalTimeNow();

// For a door's own error lines, as the kit's fatal errors say it: the
// configuration file DoorInit read (its path as found), and where the
// session is ("node 1", "no node in the drop file", "no drop file", "local
// session").
std::string ConfigFileRead();
std::string SessionPlace();

// Shows the kit's closing line, restores the screen and ends the program
// with the exit code. Never returns.
[[noreturn]] void ExitDoor(int exit_code);

}  // namespace doorkit

#endif  // DOORKIT_DOOR_KIT_H_
