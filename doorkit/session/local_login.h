// The local console's question for the caller's name.
#ifndef DOORKIT_LOCAL_LOGIN_H_
#define DOORKIT_LOCAL_LOGIN_H_

#include <string>

#include "doorkit/session/session.h"

namespace doorkit {

// How long the question waits for a key before "Timeout!".
inline constexpr int64_t kNameQuestionTimeoutMs = 3 * 60 * 1000;
// In DEBUG, whose point is the report: the wait before the sysop's name is
// taken and the report written (a terminal nobody reads, such as a board's).
inline constexpr int64_t kDebugNameQuestionTimeoutMs = 20 * 1000;
inline constexpr size_t kNameMaxLength = 20;

// Asks "Enter First & Last name to use (Default=<sysop>): ". Enter on an
// empty line takes the sysop's name. Esc, or three minutes without a key
// ("Timeout!"), ends the program with exit code 0; in DEBUG, 20 seconds
// without a key ("Timeout!") take the sysop's name, so the report is still
// written.
std::string AskCallerName(Session& session, const std::string& sysop_name);

}  // namespace doorkit

#endif  // DOORKIT_LOCAL_LOGIN_H_
