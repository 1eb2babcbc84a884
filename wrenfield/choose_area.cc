// Choosing a file area or a message conference.
#include "wrenfield/choose_area.h"

#include <string>

#include "boarddata/doors_tmp.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"
#include "doorcommon/board_data_hooks.h"
#include "doorcommon/dos_text.h"
#include "doorcommon/numeric_reading.h"
#include "doorkit/door_kit.h"
#include "wrenfield/menu_text.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield {

const AreaKind kFileAreas = {
    &doorcommon::kFileAreaFiles,
    true,
    " file areas.",
    "File area to set to ('0' to abort)? ",
    "You don't have the security level for file area ",
    "File area ",
    " is a private file area to which you don't have access",
};

// The private refusal ends with the conference number, so its second half is empty. The count is
// not cut to 16 bits here, unlike that of the file areas.
const AreaKind kConferences = {
    &doorcommon::kConferenceFiles,
    false,
    " conference areas.",
    "Message conference to set to ('0' to abort)? ",
    "Your security level isn't high enough for message conference ",
    "You don't have access to private message conference ",
    "",
};

namespace {

constexpr int kRefusalPauseSeconds = 7;

void Refuse(const std::string& message) {
  doorkit::ClearScreen();
  doorkit::PrintText(RefusalColour(), 1, message);
  // The pause keeps the message readable, because ChooseArea clears the screen as soon as it asks
  // again.
  doorkit::PauseSeconds(kRefusalPauseSeconds);
}

int32_t CountAreas(const AreaKind& kind) {
  kind.files->open_read(1);  // record 1 is read only to have the file open
  int32_t count = kind.files->count();
  kind.files->close();
  if (kind.count_is_16_bit && count > INT16_MAX) count = INT16_MAX;
  return count;
}

// Saves the choice in two places: first the caller's user record in the main node's directory,
// then the current value in this node's DOORS.TMP. WorkDir is shared by the board file calls and
// is left on this_node afterwards, so later code must set it again before using main node files.
void StoreChoice(const DoorSession& session, const AreaKind& kind, int16_t chosen) {
  doorcommon::OpenCallersRecordForChange(kWrenfield, session.directories.main_node, session.caller);
  kind.files->set_saved(chosen);
  doorcommon::WriteCallersRecord(kWrenfield, session.caller);

  // Without DOORS.TMP there is no current value to set; the file is never
  // made, and the saved value above stands.
  boarddata::WorkDir = session.directories.this_node;
  if (boarddata::DoorsTmpOpenRead() == 1) {
    kind.files->set_current(chosen);
    doorcommon::WriteHandOff(session.caller);
  }
}

}  // namespace

int32_t TypedAreaNumber(std::string_view typed) {
  // Text that yields no 16-bit number and negative numbers both become -1, which ChooseArea
  // answers by asking again. 0 is let through, as it means abort.
  const std::optional<int16_t> number = doorcommon::AsInt16(doorcommon::NumericReading(doorcommon::TrimCrLf(typed)));
  return number && *number >= 0 ? *number : -1;
}

void ChooseArea(const DoorSession& session, const AreaKind& kind) {
  doorkit::ClearScreen();
  boarddata::WorkDir = session.directories.main_node;
  const int32_t count = CountAreas(kind);

  for (;;) {
    doorkit::ClearScreen();
    doorkit::PrintText(CountColour(), 1, "There are " + NumberText(count) + std::string(kind.count_suffix));
    doorkit::PrintText(SpacingColour(), 1, doorkit::CrLf + doorkit::CrLf);
    const std::string typed =
        doorkit::InputLine(PromptColour(), 0, 9876, "", InputColour(), "", std::string(kind.prompt));

    const int32_t x = TypedAreaNumber(typed);
    // With 6 areas, 7 is asked again, 1 to 6 go on, and 0 leaves with nothing stored. With no
    // areas at all, only 0 gets out of the loop.
    if (x < 0 || x > count) continue;
    if (x == 0) return;
    // Nothing is lost in the cast: TypedAreaNumber gives at most 32767, even where the count is
    // larger.
    const auto chosen = static_cast<int16_t>(x);

    boarddata::WorkDir = session.directories.main_node;
    const doorcommon::AreaDefinition definition = doorcommon::ReadAreaDefinition(*kind.files, chosen);
    // The level is tested before privacy, so a caller who fails both sees only the level message.
    if (!doorcommon::LevelAllows(session.caller.security_level, definition)) {
      Refuse(std::string(kind.level_refusal) + NumberText(chosen));
      continue;
    }
    // Only the value 1 makes an area private; then any access entry other than 0 lets the caller
    // in.
    if (definition.is_private == 1) {
      if (doorcommon::ReadAccess(*kind.files, session.caller.user_record, chosen) == 0) {
        Refuse(std::string(kind.private_refusal_before) + NumberText(chosen) + std::string(kind.private_refusal_after));
        continue;
      }
    }
    StoreChoice(session, kind, chosen);
    return;
  }
}

}  // namespace wrenfield
