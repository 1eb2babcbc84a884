/*
 * Turns short pieces of door configuration into settings, report lines, page lengths and window
 * sizes, and compares each with the expected value. Configuration text goes through
 * ParseDoorConfig first, so its parsing is exercised together with the code that reads the keys.
 * Most checks run over a table of cases and put the input in the failure message. The tests share
 * no state; the last one opens a real pseudo-terminal and a pipe, the others work in memory.
 */
#include "doorkit/line/caller_terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <map>

#include "doorkit/os/console_io.h"

namespace doorkit {
namespace {

TEST(CallerTerminalTest, TheKeysSayWhatTheLineSpeaks) {
  struct Case {
    const char* config;
    bool telnet;
    LineCharset charset;
    size_t notes;
  };
  // An unknown value leaves its default in force and adds one note, so TELNET=MAYBE with
  // CHARSET=LATIN1 still gives telnet and CP437, with 2 notes. Blanks around the key and the
  // value, and small letters, bring no note.
  const Case cases[] = {
      {"", true, LineCharset::kCp437, 0},
      {"TELNET=YES\r\nCHARSET=CP437\r\n", true, LineCharset::kCp437, 0},
      {"TELNET=NO\r\n", false, LineCharset::kCp437, 0},
      {"TELNET = no \r\n", false, LineCharset::kCp437, 0},
      {"CHARSET=UTF-8\r\n", true, LineCharset::kUtf8, 0},
      {"CHARSET=utf8\r\n", true, LineCharset::kUtf8, 0},
      {"TELNET=MAYBE\r\nCHARSET=LATIN1\r\n", true, LineCharset::kCp437, 2},
  };
  for (const Case& c : cases) {
    const CallerTerminal terminal = CallerTerminalOf(ParseDoorConfig(c.config).kit);
    EXPECT_EQ(terminal.telnet, c.telnet) << c.config;
    EXPECT_EQ(terminal.charset, c.charset) << c.config;
    EXPECT_EQ(terminal.notes.size(), c.notes) << c.config;
  }
}

TEST(CallerTerminalTest, TheReportShowsEachKey) {
  const std::vector<std::string> report =
      CallerTerminalReport(ParseDoorConfig("TELNET=NO\r\nCHARSET=UTF-8\r\nCOMMTYPE0=SOCKET\r\n").kit);
  // ASSERT rather than EXPECT: a shorter report ends the test here instead of being indexed past
  // its end.
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[0], "  TELNET= ......... \"NO\": a handed-over socket carries plain bytes");
  EXPECT_EQ(report[1], "  CHARSET= ........ \"UTF-8\": the caller's line speaks UTF-8");
  EXPECT_EQ(report[2],
            "  COMMTYPE0= ...... \"SOCKET\": DOOR32.SYS comm type 0 with an open socket as its handle puts the "
            "caller on that socket");
  const std::vector<std::string> defaults = CallerTerminalReport(ParseDoorConfig("").kit);
  ASSERT_EQ(defaults.size(), 3u);
  EXPECT_EQ(defaults[0], "  TELNET= ......... (not set): a handed-over socket carries telnet");
  EXPECT_EQ(defaults[1], "  CHARSET= ........ (not set): the caller's line speaks CP437");
  EXPECT_EQ(defaults[2],
            "  COMMTYPE0= ...... (not set): DOOR32.SYS comm type 0 puts the caller on standard input and output");
  // A bad value adds its note behind the three fixed lines, so it stands at index 3.
  const std::vector<std::string> unknown = CallerTerminalReport(ParseDoorConfig("COMMTYPE0=SOCK\r\n").kit);
  ASSERT_EQ(unknown.size(), 4u);
  EXPECT_EQ(unknown[3], "  Note ............ COMMTYPE0=SOCK is neither STDIO nor SOCKET: STDIO is used");
}

TEST(CallerTerminalTest, PagesFollowTheRows) {
  struct Case {
    std::optional<WindowSize> window;
    int lines;
  };
  // No window counts as 25 rows, and 25 - 2 gives 23. Windows of 2 and 1 rows would give 0 and -1,
  // and both are raised to 1.
  const Case cases[] = {
      {std::nullopt, 23},        {WindowSize{25, 80}, 23}, {WindowSize{24, 80}, 22},
      {WindowSize{50, 132}, 48}, {WindowSize{2, 80}, 1},   {WindowSize{1, 80}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PageLinesFor(c.window), c.lines) << (c.window ? c.window->rows : 0);
}

// Answers from a fixed map, so the result does not depend on the variables of the process running
// the test. A name not in the map gives nullopt, which is distinct from a variable set to an empty
// string.
class MapEnvironment final : public Environment {
 public:
  explicit MapEnvironment(std::map<std::string, std::string> values) : values_(std::move(values)) {}
  std::optional<std::string> Get(const std::string& name) override {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, std::string> values_;
};

TEST(CallerTerminalTest, ABoardMayPassTheWindowInTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<WindowSize> window;
  };
  // LINES decides whether there is a window at all: COLUMNS alone gives none, while a COLUMNS that
  // is no number only falls back to 80. "24x" is refused whole, not read as 24.
  const Case cases[] = {
      {{}, std::nullopt},
      {{{"LINES", "40"}, {"COLUMNS", "100"}}, WindowSize{40, 100}},
      {{{"LINES", " 30 "}}, WindowSize{30, 80}},
      {{{"COLUMNS", "132"}}, std::nullopt},
      {{{"LINES", "0"}}, std::nullopt},
      {{{"LINES", "-5"}}, std::nullopt},
      {{{"LINES", "24x"}}, std::nullopt},
      {{{"LINES", "99999"}}, std::nullopt},
      {{{"LINES", "50"}, {"COLUMNS", "wide"}}, WindowSize{50, 80}},
  };
  for (const Case& c : cases) {
    // Needs a name of its own, since WindowFromEnvironment takes a non-const reference and a
    // temporary would not bind to it.
    MapEnvironment environment(c.environment);
    const std::optional<WindowSize> window = WindowFromEnvironment(environment);
    const std::string what = c.environment.contains("LINES") ? c.environment.at("LINES") : "(no LINES)";
    // Once both sides agree here, a window that is present means c.window holds one too, so both
    // may be dereferenced below.
    ASSERT_EQ(window.has_value(), c.window.has_value()) << what;
    if (window) {
      EXPECT_EQ(window->rows, c.window->rows) << what;
      EXPECT_EQ(window->columns, c.window->columns) << what;
    }
  }
}

TEST(CallerTerminalTest, ATerminalLineTellsItsWindowAndAPipeDoesNot) {
  int master = -1;
  int slave = -1;
  // The fields are rows, columns, then the pixel sizes, which stay 0 here.
  winsize size{40, 100, 0, 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  FdChannel terminal(slave, slave);
  ASSERT_TRUE(terminal.CallerWindow().has_value());
  EXPECT_EQ(terminal.CallerWindow()->rows, 40);
  EXPECT_EQ(terminal.CallerWindow()->columns, 100);
  close(master);
  close(slave);

  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // A pipe has no window size to ask for, so the result must be empty and not a window of 0 rows.
  FdChannel piped(pipe_ends[0], pipe_ends[1]);
  EXPECT_FALSE(piped.CallerWindow().has_value());
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
}  // namespace doorkit
