// The files the kit itself reads: the configuration file, the help file and
// screen files, each found by name without regard to case, with the kit's
// retries when a read fails.
#ifndef DOORKIT_KIT_FILES_H_
#define DOORKIT_KIT_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "doorkit/session/session.h"

namespace doorkit {

// How often, and how far apart, a failing read is tried again before it
// becomes kit error 1.
inline constexpr int kReadRetries = 10;
inline constexpr int64_t kReadRetryPauseMs = 1000;

// The configuration file for the session's command line: the named file in
// board mode, the first "*.cfg" of the current directory otherwise. A
// missing file is kit error 4.
std::string FindConfigFile(Session& session);

// The whole file; a read that still fails after the retries is kit error 1.
std::string ReadKitFile(Session& session, const std::string& path, std::string_view part);

// Help mode: shows the help file a page at a time, then asks whether to go
// on in local mode. Returns when the answer is Y; otherwise ends the program
// with exit code 0. A missing help file is kit error 5.
void ShowHelpFile(Session& session);

// The lines of the DEBUG report: the kit's settings as DoorInit found them.
std::vector<std::string> DebugReport(const Session& session);

}  // namespace doorkit

#endif  // DOORKIT_KIT_FILES_H_
