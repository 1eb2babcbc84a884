// SetTimeWarnings: the session's time warning turned on or off.
#include "doorkit/time_warning.h"

#include <utility>

#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"

namespace doorkit {

void SetTimeWarnings(std::vector<int> minutes_left) {
  Session& session = SessionForOperation();
  session.SetTimeWarnings(std::move(minutes_left));
}

}  // namespace doorkit
