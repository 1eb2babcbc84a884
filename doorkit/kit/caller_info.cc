// GetCallerInfo: the session's facts about the caller in one value.
#include "doorkit/caller_info.h"

#include "doorkit/line/caller_terminal.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/session.h"

namespace doorkit {

// Builds a snapshot of the running session: time left and window are asked of it at each call, and
// the rest is copied from what the connection step stored. Code that needs the current time must
// call again.
CallerInfo GetCallerInfo() {
  Session& session = SessionForOperation();
  CallerInfo info;
  info.name = session.caller_name;
  info.alias = session.caller_alias;
  info.node = session.node;
  info.seconds_left = session.SecondsLeft();
  info.ansi = session.ansi;
  info.local = session.local;
  // With no size known for the caller's window the default stands in, so rows and columns are
  // filled in either way.
  const WindowSize window = session.CallerWindow().value_or(kDefaultWindow);
  info.rows = window.rows;
  info.columns = window.columns;
  // CHARSET= applies to a caller's line only; the local screen is CP437.
  if (!session.local && CallerTerminalOf(session.config.kit).charset == LineCharset::kUtf8) {
    info.charset = CallerCharset::kUtf8;
  }
  // Filled once a drop file has been read; a local session leaves optional facts such as the
  // security level empty.
  const DropFileFacts& facts = session.drop_facts;
  info.security_level = facts.security_level;
  info.user_number = facts.user_number;
  info.location = facts.location;
  info.board_name = facts.board_name;
  info.board_software = facts.board_software;
  info.sysop_name = facts.sysop_name;
  info.emulation = facts.emulation;
  info.seconds_used_before_door = facts.seconds_used;
  info.drop_file = session.drop_path;
  info.drop_format = session.drop_format;
  return info;
}

}  // namespace doorkit
