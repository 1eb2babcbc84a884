// Where the caller is: on the local console, or on the board's line as the
// drop file tells.
#ifndef DOORKIT_CALLER_LINE_H_
#define DOORKIT_CALLER_LINE_H_

#include <string>

#include "doorkit/session.h"

namespace doorkit {

// Every %NAME% in `text` replaced by the environment variable NAME ("" when
// it is not set); a lone % stays as it is.
std::string ExpandEnvironment(const std::string& text);

// Decides the session's mode from the command line and DOORFILE=. Local
// modes, and board mode without a drop file, run on the local console.
// DIRECT means no drop file. A named drop file that does not exist is kit
// error 2.
void ConnectCaller(Session& session);

}  // namespace doorkit

#endif  // DOORKIT_CALLER_LINE_H_
