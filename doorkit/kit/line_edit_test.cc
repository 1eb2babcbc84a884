// EditLine in-process: the line edited with the cursor keys on the local
// console and on a caller's socket, a UTF-8 caller's characters, the masked
// line, Escape, and the maximum length, on the fake clock.
#include "doorkit/line_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "doorkit/door_kit.h"
#include "doorkit/os/platform.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/fake_line.h"
#include "doorkit/testing/kit_fixture.h"

namespace doorkit {
namespace {

using testing::FakeLineOpener;
using testing::TextDropFile;

constexpr char kConfig[] = "BBSNAME=Wren Valley\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\n";

class LineEditTest : public testing::KitFixture {
 protected:
  // A caller on a handed-over socket (DOOR32.SYS comm type 2) speaking
  // plain bytes in the character set given.
  void StartOnSocket(const std::string& charset) {
    lines_ = std::make_unique<FakeLineOpener>(fake_.clock);
    lines_->AddSocket(4);
    Platform platform = fake_.platform();
    platform.lines = lines_.get();
    UsePlatform(platform);
    WriteFile("door32.sys", TextDropFile(11, {{1, "2"}, {2, "4"}, {6, "Pat Quill"}, {9, "30"}, {10, "1"}}));
    WriteFile("door.cfg",
              std::string(kConfig) + "DOORFILE=" + dir() + "/door32.sys\r\nTELNET=NO\r\nCHARSET=" + charset + "\r\n");
    DoorInit("DOOR.CFG");
  }
  testing::FakeConsole& Caller() { return lines_->line().caller(); }

  std::unique_ptr<FakeLineOpener> lines_;
};

TEST_F(LineEditTest, TheCursorKeysOnEveryLine) {
  struct Case {
    const char* what;
    std::string typed;  // as the terminal sends it
    LineEditOptions options;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"typed and Enter", "hello\r", {}, "hello"},
      {"Left, insert", "hllo\x1b[D\x1b[D\x1b[De\r", {}, "hello"},
      {"Home, Delete, End", "xhell\x1b[H\x1b[3~\x1b[Fo\r", {}, "hello"},
      {"Backspace and DEL", "helpx\x7f\blo\r", {}, "hello"},
      {"the initial text, edited", "\x1b[D\x1b[D\x7f\r", {.initial = "abxcd"}, "abcd"},
      {"the maximum length", "abcdef\r", {.max_length = 4}, "abcd"},
      {"masked", "pw\x1bOD!\r", {.masked = true}, "p!w"},
      {"Escape ignored", "ab\x1b\r", {}, "ab"},
      {"Escape gives up", "ab\x1b", {.escape_cancels = true}, std::nullopt},
  };
  for (const bool on_socket : {false, true}) {
    for (const Case& c : cases) {
      if (on_socket) {
        StartOnSocket("CP437");
        Caller().Type(c.typed);
      } else {
        WriteFile("door.cfg", kConfig);
        DoorInit("NONE");
        fake_.console.Type(c.typed);
      }
      EXPECT_EQ(EditLine(c.options), c.line) << c.what << (on_socket ? " (socket)" : " (console)");
      EndSession();
    }
  }
}

TEST_F(LineEditTest, AMaskedLineNeverShowsItsText) {
  StartOnSocket("CP437");
  Caller().Type("s3cret\x1b[D\x1b[D\x1b[3~\r");
  EXPECT_EQ(EditLine({.prompt = "Password: ", .masked = true}), "s3crt");
  const std::string shown = Caller().output();
  EXPECT_NE(shown.find("Password: "), std::string::npos);
  EXPECT_EQ(shown.find("s3c"), std::string::npos);
  EXPECT_NE(shown.find("******"), std::string::npos);
}

TEST_F(LineEditTest, AUtf8CallersCharactersAreCharacters) {
  StartOnSocket("UTF-8");
  // "café" with the cursor moved back over the é: one key per character.
  Caller().Type("caf\xc3\xa9\x1b[D\x1b[Dx\r");
  EXPECT_EQ(EditLine({.max_length = 5}), "caxf\x82");
  // The echo is UTF-8 again, and the redraw after the insert moves back two
  // characters, not three bytes.
  const std::string shown = Caller().output();
  EXPECT_NE(shown.find("caf\xc3\xa9\b\bxf\xc3\xa9\b\b"), std::string::npos) << ::testing::PrintToString(shown);

  // The limit counts characters.
  Caller().Type("\xc3\xa9\xc3\xa9\xc3\xa9x\r");
  EXPECT_EQ(EditLine({.max_length = 3}), "\x82\x82\x82");
}

}  // namespace
}  // namespace doorkit
