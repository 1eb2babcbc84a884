// Running a door's installation checks.
#include "doorcommon/install_checks.h"

#include "doorkit/file_names.h"

namespace doorcommon {

bool DoorFileExists(const std::string& name) {
  return doorkit::FindFile(name).has_value();
}

int FirstFailedCheck(std::span<const InstallCheck> checks, const WorkDirectories& directories) {
  for (const InstallCheck& check : checks) {
    bool passes = false;
    switch (check.kind) {
      case CheckKind::kFileExists:
        passes = DoorFileExists(std::string(check.subject));
        break;
      case CheckKind::kMainNodeUsable:
        passes = DirectoryCheckPasses(directories.main_node);
        break;
      case CheckKind::kThisNodeUsable:
        passes = DirectoryCheckPasses(directories.this_node);
        break;
    }
    if (!passes) return check.number;
  }
  return 0;
}

}  // namespace doorcommon
