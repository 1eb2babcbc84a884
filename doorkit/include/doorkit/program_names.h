// The program's names, which the door sets before DoorInit: the name shows
// in the kit's reports and status line, the help file is shown for "?", and
// the kit logs its own fatal errors to the error file in the current
// directory. Every layer of the kit that writes a report reads them here.
#ifndef DOORKIT_PROGRAM_NAMES_H_
#define DOORKIT_PROGRAM_NAMES_H_

#include <string>

namespace doorkit {

extern std::string ProgramName;
extern std::string HelpFileName;
extern std::string ErrorFileName;

}  // namespace doorkit

#endif  // DOORKIT_PROGRAM_NAMES_H_
