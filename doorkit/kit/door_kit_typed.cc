// The typed forms, each mapped onto the integer form it stands for, so the
// two can never differ.
#include "doorkit/door_kit_typed.h"

#include "doorkit/door_kit.h"

namespace doorkit {
namespace {

// PrintText's colour commands and PrintFile's modes.
constexpr int kKeepColour = -1;
constexpr int kSendColourAgain = -2;
constexpr int kClearAndPage = 1;
constexpr int kClearWithoutPaging = 2;
constexpr int kPage = 0;
constexpr int kWithoutPaging = -2;
constexpr int kIgnoredMode = 0;

}  // namespace

bool CallerHasAnsi() { return Ansi() == kTrue; }

void ShowText(int attribute, std::string_view text, bool line_break) {
  PrintText(attribute & 0xFF, line_break ? 1 : 0, std::string(text));
}

void ShowText(ColourCommand command, std::string_view text, bool line_break) {
  PrintText(command == ColourCommand::kKeep ? kKeepColour : kSendColourAgain, line_break ? 1 : 0, std::string(text));
}

std::string InputLine(int prompt_colour, int max_length, const std::string& initial, int input_colour,
                      const std::string& hot_keys, const std::string& prompt) {
  return InputLine(prompt_colour, max_length, kIgnoredMode, initial, input_colour, hot_keys, prompt);
}

void ShowFile(const std::string& file_name, bool clear_first, bool page) {
  const int mode = clear_first ? (page ? kClearAndPage : kClearWithoutPaging) : (page ? kPage : kWithoutPaging);
  PrintFile(mode, file_name);
}

}  // namespace doorkit
