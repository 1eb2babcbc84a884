// The program's names, empty until the door sets them.
#include "doorkit/program_names.h"

namespace doorkit {

std::string ProgramName;
std::string HelpFileName;
std::string ErrorFileName;

}  // namespace doorkit
