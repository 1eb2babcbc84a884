// Finding the installed sample and comparing the door directory's help
// files with it.
#include "tools/installed_sample.h"

#include <filesystem>

#include "boarddata/file_io.h"
#include "doorcommon/door_identity.h"
#include "doorkit/file_names.h"
#include "wrenfield/wrenfield.h"
#include "wrenmarsh/wrenmarsh.h"

namespace boardtools {

// Works out where the sample installed with the running program lies and reports help files in the
// current directory whose text differs from the sample's. The path is derived from the program's
// own location, so a moved installation is still found. The comparison asks for that path once,
// then looks at one help file per door, and whatever it finds is returned as a kNote.
std::optional<std::string> InstalledSampleDoor() {
  std::string program;
  if (boarddata::file_io::Files().ReadLink("/proc/self/exe", program) != 0) return std::nullopt;
  // The program's directory is <prefix>/<bindir>; the sample is below the
  // same prefix.
  std::filesystem::path prefix = std::filesystem::path(program).parent_path();
  // One step up is taken for each part of the configured directory: with "bin", /usr/local/bin
  // becomes /usr/local; with "lib/doors" there are two steps. The root_path() test ends the loop
  // for an absolute setting, as the parent of "/" is "/" again.
  for (std::filesystem::path bindir(DOORS_INSTALL_BINDIR); !bindir.empty() && bindir != bindir.root_path();
       bindir = bindir.parent_path()) {
    prefix = prefix.parent_path();
  }
  const std::string sample = (prefix / DOORS_INSTALL_SAMPLE_DIR).lexically_normal().string();
  if (doorkit::KindOf(sample) != doorkit::EntryKind::kDirectory) return std::nullopt;
  return sample;
}

std::vector<Finding> CheckHelpFilesAgainstSample() {
  const std::optional<std::string> sample = InstalledSampleDoor();
  if (!sample) {
    return {{Severity::kNote,
             "the help files were not compared with the installed sample's: no sample installation "
             "(share/wrendoors/door) lies beside this wrnboard"}};
  }
  std::vector<Finding> findings;
  for (const doorcommon::DoorIdentity* door : {&wrenfield::kWrenfield, &wrenmarsh::kWrenmarsh}) {
    const std::string name(door->help_file);
    const std::optional<std::string> here = doorkit::FindFile(name);
    std::string ours, theirs;
    if (!here || doorkit::ReadWholeFile(*here, ours) != 0) continue;  // named by the doors' checks
    // The texts must match exactly, so a changed blank counts too. A sample file that cannot be
    // read gives no finding.
    if (doorkit::ReadWholeFile(*sample + "/" + name, theirs) != 0 || ours == theirs) continue;
    findings.push_back({Severity::kNote, name + " differs from the installed sample's (" + *sample + "/" + name +
                                             "), so \"" + std::string(door->command) +
                                             " ?\" may show old exit codes and settings: after an upgrade copy it "
                                             "again, cp " +
                                             *sample + "/" + name + " ."});
  }
  return findings;
}

}  // namespace boardtools
