// Running a door's installation checks.
#include "doorcommon/install_checks.h"

#include "doorkit/file_names.h"

namespace doorcommon {

// Evaluates a door's table of checks in two ways: fully, stopping at the first failure, or by the
// configured directory values alone.
bool DoorFileExists(const std::string& name) { return doorkit::FindFile(name).has_value(); }

bool CheckPasses(const InstallCheck& check, const WorkDirectories& directories) {
  switch (check.kind) {
    case CheckKind::kFileExists: return DoorFileExists(std::string(check.subject));
    case CheckKind::kMainNodeUsable: return DirectoryCheckPasses(directories.main_node);
    case CheckKind::kThisNodeUsable: return DirectoryCheckPasses(directories.this_node);
  }
  // Reached only when `kind` holds none of the enumerators; such a check counts as failed.
  return false;
}

const InstallCheck* FirstFailingCheck(std::span<const InstallCheck> checks, const WorkDirectories& directories) {
  for (const InstallCheck& check : checks) {
    // The pointer refers to the caller's own table, which must outlive its use.
    if (!CheckPasses(check, directories)) return &check;
  }
  return nullptr;
}

bool SomeCheckFailsByItsText(std::span<const InstallCheck> checks, const WorkDirectories& directories) {
  for (const InstallCheck& check : checks) {
    // A refused value counts only if the table has a check of that kind.
    if (check.kind == CheckKind::kMainNodeUsable && DirectoryValueRefused(directories.main_node)) return true;
    if (check.kind == CheckKind::kThisNodeUsable && DirectoryValueRefused(directories.this_node)) return true;
  }
  return false;
}

}  // namespace doorcommon
