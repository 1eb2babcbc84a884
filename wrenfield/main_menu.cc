// The main menu and its keys 1, 4, 5 and 6.
#include "wrenfield/main_menu.h"

#include "boarddata/doors_tmp.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/board_data_hooks.h"
#include "doorcommon/common_exit.h"
#include "doorcommon/door_files.h"
#include "doorkit/door_kit.h"
#include "wrenfield/choose_area.h"
#include "wrenfield/menu_text.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield {
namespace {

// Clears first, so nothing an action printed stays around the menu. The ANSI or the plain screen
// is picked afresh at each call.
void ShowMainMenuScreen() {
  doorkit::ClearScreen();
  doorkit::PrintFile(-2, std::string(doorcommon::kMainScreen.For(doorkit::Ansi())));
}

// A digit gives its value; anything else, an extended key or no key at all
// gives 0.
int MenuKeyValue(const std::string& key) {
  // The length is tested first, so an empty string is never indexed. The key 0 also gives 0 and is
  // thus ignored like any other key without an action.
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

}  // namespace

// Copies the pair as it stands, without checking that the numbers name an area or conference.
// WorkDir is shared by the board library's calls, so it is set before DOORS.TMP is opened.
void SaveCurrentAsSaved(const DoorSession& session) {
  boarddata::WorkDir = session.directories.this_node;
  boarddata::DoorsTmpOpenReadShared();
  const int16_t conference = boarddata::DoorsTmpGetConference();
  const int16_t file_area = boarddata::DoorsTmpGetFileArea();
  boarddata::DoorsTmpClose();

  // The record is read at this point and written back straight after the two fields are set, so
  // what the board changed in its other fields since the caller entered is kept.
  doorcommon::OpenCallersRecordForChange(kWrenfield, session.directories.main_node, session.caller);
  boarddata::UsersSetSavedConference(conference);
  boarddata::UsersSetSavedFileArea(file_area);
  doorcommon::WriteCallersRecord(kWrenfield, session.caller);
}

// Touches the user record only; the current pair in DOORS.TMP stays in force. There is no pause
// here, so the menu loop clears the two lines as soon as the record is written.
void ResetSaved(const DoorSession& session) {
  doorkit::ClearScreen();
  doorkit::PrintText(CountColour(), 1, "Setting your saved message conference to: 1");
  doorkit::PrintText(CountColour(), 1, "Setting your save file area to          : 1");

  doorcommon::OpenCallersRecordForChange(kWrenfield, session.directories.main_node, session.caller);
  boarddata::UsersSetSavedConference(1);
  boarddata::UsersSetSavedFileArea(1);
  doorcommon::WriteCallersRecord(kWrenfield, session.caller);
}

// Both files are read and closed before anything is printed, so neither is held open while the
// caller looks at the screen.
void ShowValues(const DoorSession& session) {
  doorkit::ClearScreen();
  boarddata::WorkDir = session.directories.this_node;
  boarddata::DoorsTmpOpenReadShared();
  const int16_t current_file_area = boarddata::DoorsTmpGetFileArea();
  const int16_t current_conference = boarddata::DoorsTmpGetConference();
  boarddata::DoorsTmpClose();

  // USERS.DAT lies under the main node and DOORS.TMP under this node, so the directory must change
  // between the two opens.
  boarddata::WorkDir = session.directories.main_node;
  boarddata::UsersOpenReadShared(session.caller.user_record);
  const int16_t saved_conference = boarddata::UsersGetSavedConference();
  const int16_t saved_file_area = boarddata::UsersGetSavedFileArea();
  boarddata::UsersClose();

  doorkit::PrintText(PromptColour(), 1, "Your current file area is: " + NumberText(current_file_area));
  doorkit::PrintText(PromptColour(), 1, "Your saved file area is  : " + NumberText(saved_file_area));
  doorkit::PrintText(PromptColour(), 1, "Your current message conference is: " + NumberText(current_conference));
  doorkit::PrintText(PromptColour(), 1, "Your saved conference area is     : " + NumberText(saved_conference));
  doorkit::PrintText(SpacingColour(), 1, doorkit::CrLf + doorkit::CrLf + doorkit::CrLf);
  doorkit::PressAnyKey();
}

void RunMainMenu(const DoorSession& session) {
  ShowMainMenuScreen();
  // A break leaves only the switch and reaches the redraw below, while continue skips it. Key 6
  // needs no break because CommonExit does not come back.
  for (;;) {
    switch (MenuKeyValue(doorkit::GetKey())) {
      case 1: SaveCurrentAsSaved(session); break;
      case 2: ChooseArea(session, kFileAreas); break;
      case 3: ChooseArea(session, kConferences); break;
      case 4: ResetSaved(session); break;
      case 5: ShowValues(session); break;
      case 6: doorcommon::CommonExit(kWrenfield, 0);
      default: continue;  // not a menu key: no echo and no redraw
    }
    ShowMainMenuScreen();
  }
}

}  // namespace wrenfield
