// Typed forms of door_kit.h's operations, for new doors: a bool where the
// kit's flags are -1 and 0, a named command where a colour of -1 or -2 is
// one, no parameter the kit ignores. Each does exactly what the integer
// form it stands for does; Wrenfield and Wrenmarsh keep the integer forms.
#ifndef DOORKIT_DOOR_KIT_TYPED_H_
#define DOORKIT_DOOR_KIT_TYPED_H_

#include <string>
#include <string_view>

namespace doorkit {

// Ansi() == kTrue: the caller gets ANSI screens.
bool CallerHasAnsi();

// What ShowText does with the colour instead of setting one: keep the
// colour in effect (PrintText's -1), or send the last colour again (-2),
// for a caller whose terminal may have changed it.
enum class ColourCommand { kKeep, kSendAgain };

// PrintText with the colour an attribute byte (Attribute(kYellow),
// Attribute(kWhite, kBlue); 0 to 255, other values are taken modulo 256) or
// a command, and the line break a bool: true appends CR LF.
void ShowText(int attribute, std::string_view text, bool line_break = false);
void ShowText(ColourCommand command, std::string_view text, bool line_break = false);

// InputLine without the mode, which the kit ignores.
std::string InputLine(int prompt_colour, int max_length, const std::string& initial, int input_colour,
                      const std::string& hot_keys, const std::string& prompt);

// PrintFile with its mode as two bools: clear the screen first; stop every
// page (23 lines) for a key.
void ShowFile(const std::string& file_name, bool clear_first, bool page);

}  // namespace doorkit

#endif  // DOORKIT_DOOR_KIT_TYPED_H_
