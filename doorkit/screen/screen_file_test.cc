/*
 * Checks where CutScreenFile ends the picture, which width and colour hint it reads, and where
 * LoneLfToCrLf adds a CR. Real screens pin down exact sizes; for constructed layouts, SauceRecord
 * turns a SauceFields into a 128-byte record and CommentBlock makes the block that goes before it.
 * ScreenFile.body is a view into the input, so the input has to outlive the checks on it.
 */
#include "doorkit/screen/screen_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "doorkit/testing/real_screens.h"

namespace doorkit {
namespace {

using testing::ReadRealScreen;

// The width test fills this by position, so a reordered or inserted member would shift its values
// into other fields. The defaults describe a character record, 80 columns wide, without comments.
struct SauceFields {
  unsigned char data_type = 1;
  unsigned char comments = 0;
  unsigned char tflags = 0;
  std::uint16_t tinfo1 = 80;
  std::uint16_t tinfo2 = 25;
};

// A 128-byte record with blank text fields and the given numbers.
std::string SauceRecord(const SauceFields& f, std::string_view id = "SAUCE00") {
  std::string record(128, ' ');
  // Each replacement is as long as what it replaces, so the fixed offsets below stay right and the
  // record stays 128 bytes long.
  record.replace(0, id.size(), id);
  record.replace(90, 4, std::string(4, '\0'));
  record[94] = static_cast<char>(f.data_type);
  record[95] = 1;
  // Low byte first, as CutScreenFile reads it back: 0x0104 is stored as 04 01 and read as 4 + 256
  // = 260.
  record[96] = static_cast<char>(f.tinfo1 & 0xFF);
  record[97] = static_cast<char>(f.tinfo1 >> 8);
  record[98] = static_cast<char>(f.tinfo2 & 0xFF);
  record[99] = static_cast<char>(f.tinfo2 >> 8);
  record.replace(100, 4, std::string(4, '\0'));
  record[104] = static_cast<char>(f.comments);
  record[105] = static_cast<char>(f.tflags);
  record.replace(106, 22, std::string(22, '\0'));
  return record;
}

std::string CommentBlock(int lines) { return "COMNT" + std::string(64 * static_cast<std::size_t>(lines), 'c'); }

TEST(CutScreenFile, RealScreensEndWherePictureEnds) {
  struct Case {
    const char* name;
    std::size_t body_size;
    bool has_sauce;
    bool ice_colours;
  };
  const Case cases[] = {
      {"adv-xibalba1.ans", 22481, true, true},                                            // ^Z, then a comment block
      {"x84-po-help.ans", 2287, true, false},                                             // ^Z, then a comment block
      {"adv-force9.ans", 5835, true, true},      {"adv-tqw_ad.ans", 7326, false, false},  // neither ^Z nor SAUCE
      {"x84-main.ans", 1467, false, false},      {"x84-main.asc", 1204, false, false},
      {"x84-jah-menu.ans", 1856, true, false},                                           // SAUCE with no ^Z before it
      {"adv-fluph2.ans", 1474, false, false},    {"x84-pwreset.asc", 1663, true, true},  // plain text type, still SAUCE
      {"alove-bs-alove.ans", 8934, true, false},                                         // draws a fake "SAUCE00"
      {"x84-bjasc192.ans", 2392, true, true},
  };
  for (const Case& c : cases) {
    const std::string whole = ReadRealScreen(c.name);
    const ScreenFile screen = CutScreenFile(whole);
    EXPECT_EQ(screen.body.size(), c.body_size) << c.name;
    // The same start address shows that body is a view from the file's first byte and not a copy.
    EXPECT_EQ(screen.body.data(), whole.data()) << c.name;
    EXPECT_EQ(screen.has_sauce, c.has_sauce) << c.name;
    EXPECT_EQ(screen.ice_colours, c.ice_colours) << c.name;
    EXPECT_EQ(screen.width, 80) << c.name;
    EXPECT_EQ(screen.body.find('\x1A'), std::string_view::npos) << c.name;
  }
}

TEST(CutScreenFile, ConstructedLayouts) {
  // The default numbers put no 0x1A in the record, so where the record is not recognised it comes
  // back whole instead of being cut at a ^Z.
  SauceFields plain;
  SauceFields line_count_26;
  line_count_26.tinfo2 = 26;  // puts a 0x1A byte inside the record
  SauceFields two_comments;
  two_comments.comments = 2;
  SauceFields one_comment;
  one_comment.comments = 1;
  SauceFields many_comments;
  many_comments.comments = 255;

  struct Case {
    const char* what;
    std::string whole;
    std::string body;
    bool has_sauce;
  };
  // With a count of 2 over one real line the block would need 5 + 128 = 133 bytes, but only 75
  // precede the record, so the stale block stays in the body. A count of 255 asks for 16325 bytes
  // and fails the same way. In the row ending in y, the last 128 bytes start one byte into the
  // record, so the id does not match.
  const Case cases[] = {
      {"empty file", "", "", false},
      {"no metadata at all", "just text\r\n", "just text\r\n", false},
      {"bytes after the ^Z", "menu\x1B[0m\x1A\r\n", "menu\x1B[0m", false},
      {"the first of several ^Z",
       "a\x1A"
       "b\x1A",
       "a", false},
      {"shorter than a record", "SAUCE00 but only 30 bytes long", "SAUCE00 but only 30 bytes long", false},
      {"record holds 0x1A, no ^Z before it", "screen" + SauceRecord(line_count_26), "screen", true},
      {"^Z before a record holding 0x1A", "ab\x1A" + SauceRecord(line_count_26), "ab", true},
      {"comment block where the count says", "screen" + CommentBlock(1) + SauceRecord(one_comment), "screen", true},
      {"comment count that does not match", "screen" + CommentBlock(1) + SauceRecord(two_comments),
       "screen" + CommentBlock(1), true},
      {"comment count larger than the file", "tiny" + SauceRecord(many_comments), "tiny", true},
      {"record and nothing else", SauceRecord(plain), "", true},
      {"record not at the very end", "x" + SauceRecord(plain) + "y", "x" + SauceRecord(plain) + "y", false},
      {"other version than 00", "old" + SauceRecord(plain, "SAUCE01"), "old" + SauceRecord(plain, "SAUCE01"), false},
  };
  for (const Case& c : cases) {
    const ScreenFile screen = CutScreenFile(c.whole);
    EXPECT_EQ(screen.body, c.body) << c.what;
    EXPECT_EQ(screen.has_sauce, c.has_sauce) << c.what;
  }
}

TEST(CutScreenFile, ReadsWidthAndIceOnlyFromCharacterRecords) {
  struct Case {
    const char* what;
    SauceFields fields;
    bool ice_colours;
    int width;
  };
  // 0x12 and 0x13 differ only in bit 0x01, the one read for ice_colours. The last row sets that
  // bit and a width of 160, and both are ignored because its data type is 5, not 1.
  const Case cases[] = {
      {"ANSi, iCE off, 80 wide", {1, 0, 0x12, 80, 25}, false, 80},
      {"ANSi, iCE on", {1, 0, 0x13, 80, 25}, true, 80},
      {"width 0 means 80", {1, 0, 0x01, 0, 25}, true, 80},
      {"a wide plain screen", {1, 0, 0x00, 103, 25}, false, 103},
      {"two-byte width", {1, 0, 0x00, 0x0104, 25}, false, 260},
      {"not a character record", {5, 0, 0x01, 160, 0}, false, 80},
  };
  for (const Case& c : cases) {
    const std::string whole = "art\x1A" + SauceRecord(c.fields);
    const ScreenFile screen = CutScreenFile(whole);
    EXPECT_TRUE(screen.has_sauce) << c.what;
    EXPECT_EQ(screen.ice_colours, c.ice_colours) << c.what;
    EXPECT_EQ(screen.width, c.width) << c.what;
  }
  const ScreenFile no_record = CutScreenFile("art");
  EXPECT_FALSE(no_record.ice_colours);
  EXPECT_EQ(no_record.width, 80);
}

TEST(LoneLfToCrLf, AddsCrOnlyWhereMissing) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A CR counts only when it stands right before the LF: in \n\r the LF still gets one of its own,
  // and the CR after it stays.
  const Case cases[] = {
      {"", ""},
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"\n\n", "\r\n\r\n"},
      {"\r\r\n", "\r\r\n"},
      {"\n\r", "\r\n\r"},
      {"\r", "\r"},
      {"x\n\r\n\ny", "x\r\n\r\n\r\ny"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoneLfToCrLf(c.in), c.out) << c.in;
  }
}

TEST(LoneLfToCrLf, BareLfScreenGetsOneCrPerLine) {
  const std::string whole = ReadRealScreen("x84-main.asc");
  const std::string sent = LoneLfToCrLf(CutScreenFile(whole).body);
  // Comparing with whole.size() works because nothing is cut from this file, so the growth is one
  // CR for each bare LF.
  EXPECT_EQ(sent.size(), whole.size() + 19);  // its 19 rows end in bare LF
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\n') {
      ASSERT_TRUE(i > 0 && sent[i - 1] == '\r') << "at " << i;
    }
  }
}

}  // namespace
}  // namespace doorkit
