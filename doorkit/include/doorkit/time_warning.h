// A warning to the caller that their time is nearly spent, as door kits
// commonly give it: "2 minutes left", then "1 minute left". Off unless the
// door turns it on.
#ifndef DOORKIT_TIME_WARNING_H_
#define DOORKIT_TIME_WARNING_H_

#include <vector>

namespace doorkit {

// From now on, when the caller's time left (GetCallerInfo().seconds_left)
// reaches each of these minutes, the kit's key waits (GetKey, WaitKey,
// InputLine, EditLine, the key events, PressAnyKey, paging) show
// "<n> minutes left" ("1 minute left") in yellow on a line of its own, once
// each; they wake for it while the caller idles. Minutes not above 0, and
// those already passed, are left out; an empty list turns the warning off.
// EditLine shows its prompt and the text typed again below a warning. Call
// it after DoorInit: SetTimeWarnings({2, 1}).
void SetTimeWarnings(std::vector<int> minutes_left);

}  // namespace doorkit

#endif  // DOORKIT_TIME_WARNING_H_
