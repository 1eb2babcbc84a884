#include "doorkit/visible_text.h"

#include <gtest/gtest.h>

#include "doorkit/testing/printable.h"

namespace doorkit {
namespace {

using testing::Printable;

TEST(VisibleText, ControlBytesBecomePrintableAndTheRestStays) {
  struct Case {
    std::string text;
    std::string visible;
  };
  const Case cases[] = {
      {"", ""},
      {"Ada Reed", "Ada Reed"},
      {"O'Neil ^_^ C:\\x9B", "O'Neil ^_^ C:\\x9B"},  // printable look-alikes stay as written
      // CP437 letters and signs of names, the high half included.
      {"\x80"
       "a \x81\x82\x90\x9A\xA4\xE1\xFF",
       "\x80"
       "a \x81\x82\x90\x9A\xA4\xE1\xFF"},
      {"\x8F\x98\x9E\x9F", "\x8F\x98\x9E\x9F"},  // next to the three below, letters and signs
      // C0 in caret notation.
      {std::string("\0", 1), "^@"},
      {"\x01\x07\x08\x09", "^A^G^H^I"},
      {"X\r\nError 20 - FAKE LINE", "X^M^JError 20 - FAKE LINE"},  // no line of its own
      {"A\rB", "A^MB"},                                            // a lone CR returns no cursor
      {"\x1b[2J\x1b]0;title\x07", "^[[2J^[]0;title^G"},
      {"\x1a\x1b\x1c\x1d\x1e\x1f", "^Z^[^\\^]^^^_"},
      {"\x7f", "^?"},
      // The C1 bytes that open or end a sequence on an 8-bit terminal.
      {"\x9b"
       "2J\x9d"
       "0;t\x9c",
       "\\x9B2J\\x9D0;t\\x9C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.visible) << Printable(c.text);
  }
}

TEST(VisibleText, NoByteATerminalActsOnIsLeft) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string visible = VisibleText(std::string(1, static_cast<char>(byte)));
    for (const char c : visible) {
      const auto out = static_cast<unsigned char>(c);
      EXPECT_FALSE(out < 0x20 || out == 0x7F || (out >= 0x9B && out <= 0x9D)) << byte;
    }
    EXPECT_EQ(VisibleText(visible), visible) << byte;  // made visible once is made visible for good
  }
}

// Outside text is quoted up to the limit, the cut said with the whole
// length, control bytes made visible as ever.
TEST(QuotedText, ALongTextIsCutAtTheLimitAndSaysSo) {
  const struct {
    std::string text;
    size_t limit;
    std::string quoted;
  } cases[] = {
      {"Ada Reed", 8, "Ada Reed"},
      {"Ada Reed", 3, "Ada... (8 bytes in all)"},
      {"A\x1b[2J", 2, "A^[... (5 bytes in all)"},
      {"", 0, ""},
      {std::string(kQuotedTextLimit, 'N'), kQuotedTextLimit, std::string(kQuotedTextLimit, 'N')},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.text, c.limit), c.quoted) << c.text;
  EXPECT_EQ(QuotedText(std::string(1 << 20, 'N')), std::string(kQuotedTextLimit, 'N') + "... (1048576 bytes in all)");
}

}  // namespace
}  // namespace doorkit
