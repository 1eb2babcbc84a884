// The files the kit itself reads: the configuration file, the help file and
// screen files, each found by name without regard to case, with the kit's
// retries when a read fails.
#ifndef DOORKIT_KIT_FILES_H_
#define DOORKIT_KIT_FILES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/session/session.h"

namespace doorkit {

// How often, and how far apart, a failing read is tried again before it
// becomes kit error 1.
inline constexpr int kReadRetries = 10;
inline constexpr int64_t kReadRetryPauseMs = 1000;

// The detail line of a missing kit file: "      * <name> file not found.",
// or, when the name holds something that is no file, what it is:
// "      * /bbs/wren/main.ans is a FIFO, not a file.".
std::string NotFoundDetail(const std::string& name);

// The whole file; a read that still fails after the retries is kit error 1,
// and so at once is one that finds no file (a FIFO, a directory).
std::string ReadKitFile(Session& session, const std::string& path, std::string_view part);

// A file read whole, and the path it was read by.
struct KitFile {
  std::string path;
  std::string contents;
};

// A file named by the board or the configuration (the configuration file,
// the drop file): read by its name as written at once, which is the usual
// case and asks nothing before the open. Only when that read fails is the
// name looked for as before (an ordinary file, found without regard to
// case) and, when found, read with the retries: nullopt when nothing is
// found, so a failure is told as it always was.
std::optional<KitFile> ReadNamedKitFile(Session& session, const std::string& name, std::string_view part);

// The configuration file for the session's command line, read whole into
// the session (config_path, config_text): the named file in board mode, the
// first "*.cfg" of the current directory otherwise. A missing file is kit
// error 4.
void ReadConfigFile(Session& session);

// Help mode: shows the help file a page at a time, then asks whether to go
// on in local mode. Returns when the answer is Y; otherwise ends the program
// with exit code 0. A missing help file is kit error 5.
void ShowHelpFile(Session& session);

// The lines of the DEBUG report: the kit's settings as DoorInit found them.
std::vector<std::string> DebugReport(const Session& session);

}  // namespace doorkit

#endif  // DOORKIT_KIT_FILES_H_
