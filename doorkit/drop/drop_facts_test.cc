// The facts beside the four items, per format: the real samples as boards
// wrote them, files of every format with each fact in its place, and the
// files whose layout does not hold, which give none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "doorkit/drop_file.h"
#include "doorkit/testing/drop_files.h"

namespace doorkit {
namespace {

using testing::PcboardSys;
using testing::PutBasicSingle;
using testing::TextDropFile;

// The bytes go through unchanged, line endings included, because the stream is opened in binary
// mode. A file that can't be opened raises no error here and gives an empty string. The cases in
// RealSamples still catch that, since each expects at least one non-empty name or place.
std::string Sample(const std::string& name) {
  std::ifstream in(std::string(DOORS_TESTDATA_DIR) + "/realworld/dropfiles/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses EXPECT rather than ASSERT, so one run reports each field that differs, and `what` tells
// which table row it came from. A field added to DropFileFacts needs a line here too, or a wrong
// value in it goes unnoticed.
void ExpectFacts(const DropFileFacts& got, const DropFileFacts& want, const std::string& what) {
  // The optional fields compare as optionals, so a missing fact and a zero are different results:
  // the Sonic BBS sample must give level 0, while its user number must be nullopt because
  // DORINFOx.DEF has no line for it.
  EXPECT_EQ(got.security_level, want.security_level) << what;
  EXPECT_EQ(got.user_number, want.user_number) << what;
  EXPECT_EQ(got.location, want.location) << what;
  EXPECT_EQ(got.board_name, want.board_name) << what;
  EXPECT_EQ(got.board_software, want.board_software) << what;
  EXPECT_EQ(got.sysop_name, want.sysop_name) << what;
  EXPECT_EQ(got.emulation, want.emulation) << what;
  EXPECT_EQ(got.seconds_used, want.seconds_used) << what;
}

constexpr auto kAnsi = Emulation::kAnsi;
constexpr auto kPlain = Emulation::kPlain;

TEST(DropFileFactsTest, RealSamples) {
  struct Case {
    DropFormat format;
    const char* sample;
    // Filled by position: security level, user number, location, board name, board software, sysop
    // name, emulation, seconds used. Four neighbouring fields are strings, so a swapped pair still
    // compiles and only shows as a failed comparison.
    DropFileFacts facts;
  };
  const Case cases[] = {
      {DropFormat::kDoorSys,
       "DOOR.SYS-from-cycon-odyssey",
       {255, 1, "Media, PA", "", "", "Corporal Clegg", kAnsi, std::nullopt}},
      {DropFormat::kDoorSys,
       "DOOR.SYS-from-demoscene",
       {255, 1, "Hokksund", "", "", "Dexter of Cellfish", kAnsi, std::nullopt}},
      // The 31-line form ends before the sysop's name.
      {DropFormat::kDoorSys, "DOOR.SYS-from-roo", {9, 1, "Lsiefj", "", "", "", kAnsi, std::nullopt}},
      {DropFormat::kDoor32Sys,
       "door32.sys-from-ec2game",
       {100, 1, "", "", "Talisman v0.37-dev", "", kAnsi, std::nullopt}},
      {DropFormat::kDoor32Sys,
       "door32.sys-from-mg_advent",
       {100, 1, "", "", "Talisman v0.51-dev", "", kAnsi, std::nullopt}},
      {DropFormat::kChainTxt, "CHAIN.TXT-from-dominion", {90, 31, "", "//\\/\\aize BBS", "", "The Doctor", kAnsi, 440}},
      {DropFormat::kDorinfoDef,
       "dorinfo1.def-from-sonic_bbs",
       {0, std::nullopt, "", "Sonic BBS", "", "Igor Loncarevic", kAnsi, std::nullopt}},
  };
  for (const Case& c : cases) ExpectFacts(ReadDropFileFacts(c.format, Sample(c.sample)), c.facts, c.sample);
}

// Patches a 16-bit record number into the built file in place, so the builder's result must be at
// least 25 bytes long.
std::string PcboardV14WithRecord(int16_t record) {
  std::string bytes = PcboardSys("PAT QUILL");
  // Low byte first: 321 is 0x0141, so byte 23 becomes 0x41 and byte 24 becomes 0x01. Record 0 is
  // the other value used below, and it must read as no user number at all.
  bytes[23] = static_cast<char>(record & 0xFF);
  bytes[24] = static_cast<char>((record >> 8) & 0xFF);
  return bytes;
}

// Fields sit at fixed offsets, so each replacement text is exactly as long as the span it covers;
// a longer or shorter one would move everything after it. The two clock values straddle midnight,
// and the expected time used is 400 + 86400 - 86000 = 800 seconds.
std::string PcboardV12() {
  std::string bytes(128, ' ');
  bytes.replace(10, 4, "2400");
  bytes.replace(14, 10, "ROBIN MARE");
  bytes.replace(56, 2, " 0");
  // The user number as two binary bytes, low byte first. Both must be set: a space left in byte 71
  // would make the number 0x200C, or 8204, instead of 12.
  bytes[70] = 12;
  bytes[71] = 0;
  PutBasicSingle(bytes, 72, 86000);  // logged on at 23:53:20
  PutBasicSingle(bytes, 76, 3600);
  PutBasicSingle(bytes, 80, 400);  // the door opened after midnight
  return bytes;
}

TEST(DropFileFactsTest, EachFormatsFields) {
  struct Case {
    const char* what;
    DropFormat format;
    std::string bytes;
    DropFileFacts facts;
  };
  const Case cases[] = {
      {"DOOR.SYS, RIP",
       DropFormat::kDoorSys,
       TextDropFile(52, {{1, "COM1:"}, {11, "Leeds"}, {15, "30"}, {20, "RIP"}, {26, "7"}, {35, "Sam Sysop"}}),
       {30, 7, "Leeds", "", "", "Sam Sysop", Emulation::kRip, std::nullopt}},
      {"DOOR.SYS, NG but ANSI on line 39",
       DropFormat::kDoorSys,
       TextDropFile(52, {{1, "COM1:"}, {20, "NG"}, {39, "Y"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kAnsi, std::nullopt}},
      {"DOOR.SYS, 7E",
       DropFormat::kDoorSys,
       TextDropFile(31, {{1, "COM1:"}, {15, "-4"}, {20, "7E"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kPlain, std::nullopt}},
      {"DOOR.SYS, the 6-line form has only the graphics",
       DropFormat::kDoorSys,
       TextDropFile(6, {{1, "PAT QUILL"}, {2, "1"}, {3, "2400"}, {4, "30"}, {5, "M"}, {6, "S"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kPlain, std::nullopt}},
      {"DOOR32.SYS, AVATAR",
       DropFormat::kDoor32Sys,
       TextDropFile(11, {{4, "Wren BBS 1.0"}, {5, "4"}, {8, "50"}, {10, "2"}}),
       {50, 4, "", "", "Wren BBS 1.0", "", Emulation::kAvatar, std::nullopt}},
      {"DOOR32.SYS, RIP",
       DropFormat::kDoor32Sys,
       TextDropFile(11, {{10, "3"}}),
       {std::nullopt, std::nullopt, "", "", "", "", Emulation::kRip, std::nullopt}},
      {"DOOR32.SYS, Max Graphics falls back to ANSI",
       DropFormat::kDoor32Sys,
       TextDropFile(11, {{10, "4"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kAnsi, std::nullopt}},
      {"DOOR32.SYS, ASCII",
       DropFormat::kDoor32Sys,
       TextDropFile(11, {{10, "0"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kPlain, std::nullopt}},
      {"DORINFO1.DEF",
       DropFormat::kDorinfoDef,
       TextDropFile(13, {{1, "WREN BBS"}, {2, "SAM"}, {3, "SYSOP"}, {9, "LEEDS"}, {10, "0"}, {11, "20"}}),
       {20, std::nullopt, "LEEDS", "WREN BBS", "", "SAM SYSOP", kPlain, std::nullopt}},
      {"CALLINFO.BBS",
       DropFormat::kCallinfoBbs,
       TextDropFile(36, {{1, "PAT QUILL"}, {3, "Leeds"}, {4, "40"}, {6, "COLOR"}, {8, "12"}}),
       {40, 12, "Leeds", "", "", "", kAnsi, std::nullopt}},
      {"CALLINFO.BBS shifted by a repeated line 2",
       DropFormat::kCallinfoBbs,
       TextDropFile(36, {{1, "PAT QUILL"}, {2, "3"}, {3, "3"}, {4, "Leeds"}, {5, "40"}, {7, "COLOR"}}),
       {}},
      {"CHAIN.TXT, a local logon",
       DropFormat::kChainTxt,
       TextDropFile(30, {{1, "5"}, {11, "10"}, {14, "0"}, {20, "KB"}, {22, "Wren"}, {23, "Sam"}, {25, "61"}}),
       {10, 5, "", "Wren", "", "Sam", kPlain, 61}},
      {"CHAIN.TXT with a line before the speed: its tail is not trusted",
       DropFormat::kChainTxt,
       TextDropFile(31, {{1, "5"}, {11, "10"}, {14, "1"}, {20, "BBS.LOG"}, {23, "Wren"}, {24, "Sam"}, {26, "61"}}),
       {10, 5, "", "", "", "", kAnsi, std::nullopt}},
      {"SFDOORS.DAT",
       DropFormat::kSfdoorsDat,
       TextDropFile(32, {{1, "3"}, {8, "36600"}, {10, "TRUE"}, {11, "25"}, {15, "36000"}, {32, "Leeds, UK"}}),
       {25, 3, "Leeds, UK", "", "", "", kAnsi, 600}},
      {"SFDOORS.DAT across midnight",
       DropFormat::kSfdoorsDat,
       TextDropFile(32, {{8, "100"}, {10, "FALSE"}, {15, "86300"}}),
       {std::nullopt, std::nullopt, "", "", "", "", kPlain, 200}},
      {"TRIBBS.SYS after a birth date",
       DropFormat::kTribbsSys,
       TextDropFile(19, {{1, "8"}, {4, "60"}, {6, "Y"}, {9, "Leeds"}, {10, "01/02/80"}, {17, "Wren"}, {18, "Sam"}}),
       {60, 8, "Leeds", "Wren", "", "Sam", kAnsi, std::nullopt}},
      {"TRIBBS.SYS after a node",
       DropFormat::kTribbsSys,
       TextDropFile(18, {{1, "8"}, {4, "60"}, {6, "N"}, {10, "2"}, {16, "Wren"}, {17, "Sam"}}),
       {60, 8, "", "Wren", "", "Sam", kPlain, std::nullopt}},
      {"TRIBBS.SYS, line 10 neither",
       DropFormat::kTribbsSys,
       TextDropFile(18, {{10, "x"}, {16, "Wren"}, {17, "Sam"}}),
       {}},
      {"PCBOARD.SYS v14",
       DropFormat::kPcboardSys,
       PcboardV14WithRecord(321),
       {std::nullopt, 321, "", "", "", "", kAnsi, std::nullopt}},
      {"USERS.SYS reads the PCBOARD.SYS beside it",
       DropFormat::kUsersSys,
       PcboardV14WithRecord(0),
       {std::nullopt, std::nullopt, "", "", "", "", kAnsi, std::nullopt}},
      {"PCBOARD.SYS v12 across midnight",
       DropFormat::kPcboardSys,
       PcboardV12(),
       {std::nullopt, 12, "", "", "", "", kPlain, 800}},
      {"PCBOARD.SYS of no known layout", DropFormat::kPcboardSys, std::string(128, 'x'), {}},
      {"AUNTIE.SYS", DropFormat::kAuntieSys, TextDropFile(20, {{1, "1"}, {4, "5"}}), {}},
      {"UBBS.SYS", DropFormat::kUbbsSys, TextDropFile(20, {{1, "1"}}), {}},
      {"STANDARD.SYS", DropFormat::kStandardSys, TextDropFile(20, {{1, "1"}}), {}},
  };
  for (const Case& c : cases) ExpectFacts(ReadDropFileFacts(c.format, c.bytes), c.facts, c.what);
}

}  // namespace
}  // namespace doorkit
