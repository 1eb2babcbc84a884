// The sample installation that came with this wrnboard: after an upgrade
// its help files are new, while the copies in a door directory stay the
// old ones, which still list the old exit codes.
#ifndef TOOLS_INSTALLED_SAMPLE_H_
#define TOOLS_INSTALLED_SAMPLE_H_

#include <optional>
#include <string>
#include <vector>

#include "tools/install_check.h"

namespace boardtools {

// The sample's directory beside the running program's installation
// (<prefix>/share/wrendoors/door for <prefix>/bin/wrnboard); nullopt when
// it is not there, as for a program run from its build tree.
std::optional<std::string> InstalledSampleDoor();

// For the doors' help files in the current directory: a note for each
// that differs from the installed sample's, with the copy that mends it,
// or one note that the sample was not found and the files not compared.
std::vector<Finding> CheckHelpFilesAgainstSample();

}  // namespace boardtools

#endif  // TOOLS_INSTALLED_SAMPLE_H_
