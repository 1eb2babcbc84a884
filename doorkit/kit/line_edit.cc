// EditLine: the session's key wait driving a CursorLine.
#include "doorkit/line_edit.h"

#include "doorkit/dos_text.h"
#include "doorkit/session/active_session.h"
#include "doorkit/session/key_decoder.h"
#include "doorkit/session/line_editor.h"
#include "doorkit/session/session.h"

namespace doorkit {

std::optional<std::string> EditLine(const LineEditOptions& options) {
  Session& session = SessionForOperation();
  constexpr int kRowWidth = 79;
  const int wanted = options.max_length > 0 ? options.max_length : kRowWidth - static_cast<int>(options.prompt.size());
  const size_t limit = static_cast<size_t>(wanted < 1 ? 1 : wanted);

  CursorLine line(options.initial, limit, options.masked);
  // The prompt and the line with the cursor in its place: at the start, and
  // again below a time warning that came during the wait.
  const auto show = [&] {
    session.SetColour(options.prompt_colour);
    session.SendText(options.prompt);
    session.SetColour(options.input_colour);
    const std::string shown = line.Shown();
    session.Send(shown + std::string(line.text().size() - line.cursor(), '\b'));
  };
  show();
  for (;;) {
    const int warnings = session.TimeWarningsShown();
    // No key comes only inside the end hook, when its time is spent or the
    // caller is gone: the line stands as typed, as InputLine's does.
    const std::optional<std::string> waited = session.WaitForKey(-1, "EditLine SUB.");
    if (!waited) return line.text();
    const std::string& key = *waited;
    if (session.TimeWarningsShown() != warnings) show();
    if (key == kEnter) {
      session.Send(CrLf);
      return line.text();
    }
    if (key == kEscape && options.escape_cancels) {
      session.Send(CrLf);
      return std::nullopt;
    }
    if (const std::string shown = line.Apply(key); !shown.empty()) session.Send(shown);
  }
}

}  // namespace doorkit
