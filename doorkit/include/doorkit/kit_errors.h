// The exit codes the kit ends a program with on its own: its fatal errors,
// each with what it means to the sysop, the quiet end (0) and the forced
// end of a second ending signal. They are the kit's one statement of these
// numbers; the doors' exit-code tables (their --help, the manual pages, the
// README, the help files) take the codes and their meanings from here.
#ifndef DOORKIT_KIT_ERRORS_H_
#define DOORKIT_KIT_ERRORS_H_

#include <string_view>

namespace doorkit {

// A kit fatal error: logged as "Error # n occured within the ...", the
// program ends with n.
enum class KitError {
  kFileRetriesSpent = 1,  // a file the kit reads (or a serial port) still failing after 10 retries
  kDropFileMissing = 2,   // the drop file DOORFILE= names is not there
  kOutOfTime = 3,         // the caller's time or the keyboard limit ran out
  kConfigMissing = 4,     // no configuration file
  kHelpFileMissing = 5,   // "?" and no help file
  kCarrierLost = 7,       // the caller is gone; also the end of a DEBUG run
  kScreenMissing = 8,     // PrintFile's screen file is not there
  // The configuration file is saved as UTF-16 ("Unicode" in an editor), in
  // which no key can be found; the number is one neither door uses.
  kNotPlainText = 16,
};

constexpr int ExitCodeOf(KitError error) { return static_cast<int>(error); }

struct KitErrorMeaning {
  KitError error;
  std::string_view meaning;  // for a table of exit codes, in lower case
};

// Every kit fatal error, in number order.
inline constexpr KitErrorMeaning kKitErrorMeanings[] = {
    {KitError::kFileRetriesSpent, "a file the kit reads still failed after 10 retries"},
    {KitError::kDropFileMissing, "the drop file named by DOORFILE= is missing"},
    {KitError::kOutOfTime, "time limit or keyboard limit reached"},
    {KitError::kConfigMissing, "configuration file missing"},
    {KitError::kHelpFileMissing, "help file missing"},
    {KitError::kCarrierLost, "carrier lost, or the end of a DEBUG run"},
    {KitError::kScreenMissing, "a screen file is missing"},
    {KitError::kNotPlainText, "the configuration file is saved as UTF-16, not as plain text"},
};

// The kit's own ways of ending with 0 besides the door's normal end.
inline constexpr std::string_view kKitQuietEndMeaning =
    "the sysop's F8, Esc or a timeout at the local name question, or \"no\" after the help";

// A second ending signal while the program is still ending after the
// first ends it at once with this plus the signal's number.
inline constexpr int kForcedEndExitBase = 128;
inline constexpr std::string_view kForcedEndMeaning =
    "forced end: a second ending signal n came while the door was still ending";

}  // namespace doorkit

#endif  // DOORKIT_KIT_ERRORS_H_
