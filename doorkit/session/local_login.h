// The local console's question for the caller's name.
#ifndef DOORKIT_LOCAL_LOGIN_H_
#define DOORKIT_LOCAL_LOGIN_H_

#include <string>

#include "doorkit/session/session.h"

namespace doorkit {

// How long the question waits for a key before "Timeout!".
inline constexpr int64_t kNameQuestionTimeoutMs = 3 * 60 * 1000;
inline constexpr size_t kNameMaxLength = 20;

// Asks "Enter First & Last name to use (Default=<sysop>): ". Enter on an
// empty line takes the sysop's name. Esc, or three minutes without a key
// ("Timeout!"), ends the program with exit code 0.
std::string AskCallerName(Session& session, const std::string& sysop_name);

}  // namespace doorkit

#endif  // DOORKIT_LOCAL_LOGIN_H_
