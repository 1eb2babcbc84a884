// Wrenfield's main menu: the sysop's menu screen, and single keys 1 to 6.
#ifndef WRENFIELD_MAIN_MENU_H_
#define WRENFIELD_MAIN_MENU_H_

#include "wrenfield/door_session.h"

namespace wrenfield {

// Shows the menu and acts on keys until the caller leaves with 6, which ends
// the door through the common exit.
[[noreturn]] void RunMainMenu(const DoorSession& session);

// The menu keys' actions; each reads what it needs afresh and holds nothing
// open afterwards.
void SaveCurrentAsSaved(const DoorSession& session);  // key 1
void ResetSaved(const DoorSession& session);          // key 4
void ShowValues(const DoorSession& session);          // key 5

}  // namespace wrenfield

#endif  // WRENFIELD_MAIN_MENU_H_
