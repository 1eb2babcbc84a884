/*
 * Checks how the bytes of a drop file turn into a DropFileInfo. The tests of the single formats
 * list file contents with the results they should give and hand them to ExpectCases, which runs
 * ReadDropFile and compares the whole struct, so a field that must stay unknown is checked as
 * strictly as a known one. Text files are built with TextDropFile, written as literals or read
 * from samples on disk; PCBOARD.SYS records are assembled at byte offsets by the Put helpers. The
 * remaining tests cover formats without a layout, the choice of a format by file name, and the
 * field parsers.
 */
#include "doorkit/drop_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "doorkit/drop/drop_text.h"
#include "doorkit/testing/drop_files.h"

namespace doorkit {

// How gtest shows a result that differs.
void PrintTo(const DropFileInfo& info, std::ostream* out) {
  *out << "{name \"" << info.caller_name << "\", ansi " << (info.ansi ? (*info.ansi ? "yes" : "no") : "unknown")
       << ", seconds " << (info.seconds_left ? std::to_string(*info.seconds_left) : "unknown") << ", line kind "
       << static_cast<int>(info.line.kind) << " port " << info.line.port << " speed " << info.line.speed << " handle "
       << info.line.handle << "}";
}

namespace {

constexpr DropLineKind kLocal = DropLineKind::kLocal;
constexpr DropLineKind kRemote = DropLineKind::kRemote;
constexpr DropLineKind kSocket = DropLineKind::kSocket;

// The braces given for `line` hold kind, port, speed and handle in that order. A handle of -1
// means there is none, port 0 on a remote line means no COM port is known or used, and empty
// braces expect the default line of a file that does not tell.
DropFileInfo Info(std::string name, std::optional<bool> ansi, std::optional<int64_t> seconds, DropLine line) {
  return {std::move(name), ansi, seconds, line};
}

// Opened in binary mode so that line ends and a missing final newline reach the reader as they are
// on disk. DOORS_TESTDATA_DIR has to be defined by the build as a string.
std::string Sample(const std::string& name) {
  std::ifstream in(std::string(DOORS_TESTDATA_DIR) + "/realworld/dropfiles/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using testing::TextDropFile;

struct Case {
  const char* what;
  DropFormat format;
  std::string bytes;
  DropFileInfo expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; `what` tells
    // which row it was.
    EXPECT_EQ(ReadDropFile(c.format, c.bytes), c.expected) << c.what;
  }
}

// 999 minutes lie below the limit and give 59940 seconds, while 32756 minutes are cut to
// kMaxSecondsLeft. CHAIN.TXT counts in seconds, so its 2259 is not multiplied, only stripped of
// its fraction.
TEST(DropFileTest, RealSamplesReadAsTheirProvenanceSays) {
  ExpectCases({
      {"CHAIN.TXT: seconds with a fraction, COM1 at 2400", DropFormat::kChainTxt, Sample("CHAIN.TXT-from-dominion"),
       Info("ANTONIN ARTAUD", true, 2259, {kRemote, 1, 2400, -1})},
      {"52-line DOOR.SYS, LF only", DropFormat::kDoorSys, Sample("DOOR.SYS-from-demoscene"),
       Info("Dexter Cellfish", true, 999 * 60, {kRemote, 1, 38400, -1})},
      {"52-line DOOR.SYS, a local logon with 32756 minutes", DropFormat::kDoorSys,
       Sample("DOOR.SYS-from-cycon-odyssey"), Info("CORPORAL CLEGG", true, kMaxSecondsLeft, {kLocal, 0, 0, -1})},
      {"31-line DOOR.SYS, COM4 without a colon", DropFormat::kDoorSys, Sample("DOOR.SYS-from-roo"),
       Info("Frank Boyd", true, 998 * 60, {kRemote, 4, 19200, -1})},
      {"DOOR32.SYS telnet with descriptor 8, no final newline", DropFormat::kDoor32Sys,
       Sample("door32.sys-from-ec2game"), Info("Mason Green", true, 90 * 60, {kSocket, 0, 38400, 8})},
      {"DOOR32.SYS comm type 0: standard input and output", DropFormat::kDoor32Sys, Sample("door32.sys-from-mg_advent"),
       Info("Robbie Whiting", true, 90 * 60, {kRemote, 0, 67600, -1})},
      {"DORINFO1.DEF with COM2: and no last name", DropFormat::kDorinfoDef, Sample("dorinfo1.def-from-sonic_bbs"),
       Info("anubis", true, 19 * 60, {kRemote, 2, 2400, -1})},
  });
}

TEST(DropFileTest, DoorSys) {
  const std::vector<std::pair<int, std::string>> remote = {{1, "COM2:"}, {2, "14400"}, {5, "57600"}, {10, "Pat Quill"},
                                                           {18, "1500"}, {19, "25"},   {20, "GR"}};
  ExpectCases({
      {"52 lines, CR LF", DropFormat::kDoorSys, TextDropFile(52, remote),
       Info("Pat Quill", true, 1500, {kRemote, 2, 57600, -1})},
      {"LF only, no newline after the last line", DropFormat::kDoorSys, TextDropFile(31, remote, "\n", false),
       Info("Pat Quill", true, 1500, {kRemote, 2, 57600, -1})},
      {"blanks around values, lower-case com0", DropFormat::kDoorSys,
       TextDropFile(52, {{1, "  com0:  "}, {10, "\tPat Quill  "}, {19, " 30 "}, {20, " NG "}}),
       Info("Pat Quill", false, 1800, {kLocal, 0, 0, -1})},
      {"NG, but ANSI in plain mode on line 39", DropFormat::kDoorSys,
       TextDropFile(52, {{1, "COM1:"}, {2, "2400"}, {20, "NG"}, {39, "Y"}}),
       Info("", true, std::nullopt, {kRemote, 1, 2400, -1})},
      {"line 5 a Y/N flag in the original form: speed from line 2", DropFormat::kDoorSys,
       TextDropFile(31, {{1, "COM1:"}, {2, "9600"}, {5, "Y"}, {19, "10"}, {20, "7E"}}),
       Info("", false, 600, {kRemote, 1, 9600, -1})},
      {"only the minutes' seconds line", DropFormat::kDoorSys, TextDropFile(18, {{1, "COM1"}, {18, "75"}}),
       Info("", std::nullopt, 75, {kRemote, 1, 0, -1})},
      {"file ends after the name: time and ANSI unknown", DropFormat::kDoorSys,
       TextDropFile(10, {{1, "COM3:"}, {2, "2400"}, {10, "Short File"}}, "\n", false),
       Info("Short File", std::nullopt, std::nullopt, {kRemote, 3, 2400, -1})},
      {"^Z after the last line", DropFormat::kDoorSys, TextDropFile(20, {{1, "COM0:"}, {19, "5"}, {20, "GR"}}) + "\x1a",
       Info("", true, 300, {kLocal, 0, 0, -1})},
      {"negative minutes are no time at all", DropFormat::kDoorSys, TextDropFile(20, {{1, "COM0:"}, {19, "-3"}}),
       Info("", std::nullopt, std::nullopt, {kLocal, 0, 0, -1})},
      {"6-line form: name, port digit, speed, minutes, G", DropFormat::kDoorSys,
       "Robin Mare\r\n1\r\n2400\r\n45\r\nG\r\nS\r\n", Info("Robin Mare", true, 2700, {kRemote, 1, 2400, -1})},
      {"6-line form, local and mono", DropFormat::kDoorSys, "Robin Mare\n0\n0\n45\nM\nA\nextra\n",
       Info("Robin Mare", false, 2700, {kLocal, 0, 0, -1})},
      {"neither form: nothing is trusted", DropFormat::kDoorSys,
       TextDropFile(52, {{1, "Pat Quill"}, {10, "x"}, {20, "GR"}}), Info("", std::nullopt, std::nullopt, {})},
      {"empty file", DropFormat::kDoorSys, "", Info("", std::nullopt, std::nullopt, {})},
  });
}

TEST(DropFileTest, DorinfoDef) {
  const auto file = [](const std::string& port, const std::string& speed, const std::string& graphics,
                       const std::string& minutes) {
    return TextDropFile(
        13, {{1, "Wren BBS"}, {4, port}, {5, speed}, {7, "PAT"}, {8, "QUILL"}, {10, graphics}, {12, minutes}});
  };
  // A speed of 0 makes the caller local even on COM1, but a speed line that is absent does not:
  // the four-line file stays remote on port 2 with speed 0. The number is taken from the front of
  // the field, so "2400 BAUD,N,8,1" gives 2400. 15300 minutes would be 918000 seconds, which is
  // over the limit.
  ExpectCases({
      {"COM1 at 2400, ANSI 1", DropFormat::kDorinfoDef, file("COM1", "2400 BAUD,N,8,1", "1", "30"),
       Info("PAT QUILL", true, 1800, {kRemote, 1, 2400, -1})},
      {"graphics 2 is ANSI too", DropFormat::kDorinfoDef, file("COM1", "2400 BAUD,N,8,1", "2", "30"),
       Info("PAT QUILL", true, 1800, {kRemote, 1, 2400, -1})},
      {"graphics 0, speed alone", DropFormat::kDorinfoDef, file("COM3:", "57600", "0", "30"),
       Info("PAT QUILL", false, 1800, {kRemote, 3, 57600, -1})},
      {"COM0 is local", DropFormat::kDorinfoDef, file("COM0", "0 BAUD,N,8,1", "1", "30"),
       Info("PAT QUILL", true, 1800, {kLocal, 0, 0, -1})},
      {"speed 0 on COM1 is local", DropFormat::kDorinfoDef, file("COM1", "0 BAUD,N,8,1", "1", "30"),
       Info("PAT QUILL", true, 1800, {kLocal, 0, 0, -1})},
      {"255 hours written as minutes: clamped", DropFormat::kDorinfoDef, file("COM1", "38400 BAUD,N,8,1", "1", "15300"),
       Info("PAT QUILL", true, kMaxSecondsLeft, {kRemote, 1, 38400, -1})},
      {"an unreadable graphics value is unknown", DropFormat::kDorinfoDef, file("COM1", "2400", "X", ""),
       Info("PAT QUILL", std::nullopt, std::nullopt, {kRemote, 1, 2400, -1})},
      {"file ends after the port", DropFormat::kDorinfoDef, "B\r\nS\r\nL\r\nCOM2\r\n",
       Info("", std::nullopt, std::nullopt, {kRemote, 2, 0, -1})},
  });
}

TEST(DropFileTest, CallinfoBbs) {
  const std::vector<std::pair<int, std::string>> remote = {{1, "PAT QUILL"}, {2, "3"},     {5, "42"},   {6, "COLOR"},
                                                           {28, "REMOTE"},   {29, "COM2"}, {31, "9600"}};
  ExpectCases({
      {"remote caller", DropFormat::kCallinfoBbs, TextDropFile(36, remote),
       Info("PAT QUILL", true, 2520, {kRemote, 2, 9600, -1})},
      {"LOCAL on line 28 although line 29 says COM1", DropFormat::kCallinfoBbs,
       TextDropFile(36, {{1, "PAT QUILL"}, {2, "0"}, {5, "42"}, {6, "MONO"}, {28, "LOCAL"}, {29, "COM1"}}),
       Info("PAT QUILL", false, 2520, {kLocal, 0, 0, -1})},
      {"short file: speed code 5 is local", DropFormat::kCallinfoBbs,
       TextDropFile(6, {{1, "PAT QUILL"}, {2, "5"}, {5, "42"}, {6, "COLOR"}}),
       Info("PAT QUILL", true, 2520, {kLocal, 0, 0, -1})},
      {"lines shifted by a repeated speed code: only the name", DropFormat::kCallinfoBbs,
       TextDropFile(38, {{1, "PAT QUILL"}, {2, "3"}, {3, "4"}, {6, "42"}, {7, "COLOR"}, {29, "REMOTE"}}),
       Info("PAT QUILL", std::nullopt, std::nullopt, {})},
  });
}

TEST(DropFileTest, ChainTxt) {
  const auto file = [](const std::string& remote, const std::string& speed) {
    return TextDropFile(
        30, {{2, "ALIAS"}, {3, "REAL NAME"}, {14, "0"}, {15, remote}, {16, "    1234.00"}, {20, speed}, {21, "2"}});
  };
  ExpectCases({
      {"remote at 19200 on COM2", DropFormat::kChainTxt, file("1", "19200"),
       Info("ALIAS", false, 1234, {kRemote, 2, 19200, -1})},
      {"KB on line 20 is local", DropFormat::kChainTxt, file("1", "KB"),
       Info("ALIAS", false, 1234, {kLocal, 0, 0, -1})},
      {"remote flag 0 is local", DropFormat::kChainTxt, file("0", "2400"),
       Info("ALIAS", false, 1234, {kLocal, 0, 0, -1})},
      {"line 20 is no speed: its lines are not trusted", DropFormat::kChainTxt, file("1", "BBS.LOG"),
       Info("ALIAS", false, 1234, {kRemote, 0, 0, -1})},
      {"no alias: the real name", DropFormat::kChainTxt, TextDropFile(3, {{3, "REAL NAME"}}),
       Info("REAL NAME", std::nullopt, std::nullopt, {})},
  });
}

TEST(DropFileTest, SfdoorsDat) {
  ExpectCases({
      {"remote", DropFormat::kSfdoorsDat,
       TextDropFile(32, {{2, "Pat Quill"}, {5, "38400"}, {6, "1"}, {7, "60"}, {10, "TRUE"}}),
       Info("Pat Quill", true, 3600, {kRemote, 1, 38400, -1})},
      {"speed 0 is local", DropFormat::kSfdoorsDat,
       TextDropFile(10, {{2, "Pat Quill"}, {5, "0"}, {7, "60"}, {10, "FALSE"}}),
       Info("Pat Quill", false, 3600, {kLocal, 0, 0, -1})},
  });
}

TEST(DropFileTest, TribbsSys) {
  ExpectCases({
      {"birth date on line 10: port and speed on 12 and 13", DropFormat::kTribbsSys,
       TextDropFile(19, {{2, "Pat Quill"}, {6, "Y"}, {7, "20"}, {10, "01/02/70"}, {11, "3"}, {12, "1"}, {13, "9600"}}),
       Info("Pat Quill", true, 1200, {kRemote, 1, 9600, -1})},
      {"node on line 10: port and speed on 11 and 12", DropFormat::kTribbsSys,
       TextDropFile(18, {{2, "Pat Quill"}, {6, "N"}, {7, "20"}, {10, "3"}, {11, "2"}, {12, "2400"}}),
       Info("Pat Quill", false, 1200, {kRemote, 2, 2400, -1})},
      {"speed 0 is local", DropFormat::kTribbsSys,
       TextDropFile(18, {{2, "Pat Quill"}, {6, "Y"}, {7, "20"}, {10, "3"}, {11, "1"}, {12, "0"}}),
       Info("Pat Quill", true, 1200, {kLocal, 0, 0, -1})},
      {"line 10 neither date nor number: the line is unknown", DropFormat::kTribbsSys,
       TextDropFile(18, {{2, "Pat Quill"}, {6, "Y"}, {7, "20"}, {10, "Wren"}, {11, "1"}, {12, "2400"}}),
       Info("Pat Quill", true, 1200, {})},
  });
}

TEST(DropFileTest, Door32Sys) {
  const auto file = [](const std::string& type, const std::string& handle, const std::string& board,
                       const std::string& minutes, const std::string& emulation) {
    return TextDropFile(
        11,
        {{1, type}, {2, handle}, {3, "115200"}, {4, board}, {6, "Pat Quill"}, {7, "pq"}, {9, minutes}, {10, emulation}},
        "\n");
  };
  ExpectCases({
      {"telnet socket", DropFormat::kDoor32Sys, file("2", "5", "Board A", "30", "1"),
       Info("Pat Quill", true, 1800, {kSocket, 0, 115200, 5})},
      {"telnet without a descriptor: standard I/O", DropFormat::kDoor32Sys, file("2", "-1", "Board B", "30", "1"),
       Info("Pat Quill", true, 1800, {kRemote, 0, 115200, -1})},
      {"comm type 0 with a socket number: standard I/O", DropFormat::kDoor32Sys, file("0", "9", "Board C", "30", "0"),
       Info("Pat Quill", false, 1800, {kRemote, 0, 115200, -1})},
      {"comm type 1: the caller's terminal", DropFormat::kDoor32Sys, file("1", "1", "Board D", "30", "2"),
       Info("Pat Quill", true, 1800, {kRemote, 0, 115200, -1})},
      {"seconds in the minutes line: clamped", DropFormat::kDoor32Sys, file("0", "7", "Board E", "1800", "1"),
       Info("Pat Quill", true, kMaxSecondsLeft, {kRemote, 0, 115200, -1})},
      {"an unknown comm type leaves the line unknown", DropFormat::kDoor32Sys, file("7", "3", "X", "30", "1"),
       Info("Pat Quill", true, 1800, {})},
      {"only the comm lines", DropFormat::kDoor32Sys, "2\n4\n",
       Info("", std::nullopt, std::nullopt, {kSocket, 0, 0, 4})},
  });
}

// A fixed-width text field in a binary record.
void Put(std::string& record, size_t offset, const std::string& text) { record.replace(offset, text.size(), text); }

// Low byte first, as Int16At reads it: 300 is stored as 2C 01. Both bytes must already exist in
// the record, because indexing does not lengthen it.
void PutInt16(std::string& record, size_t offset, int16_t value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A BASIC single-precision number, as the v12 layout stores times.
void PutMbf(std::string& record, size_t offset, double value) {
  // Zero keeps all bits clear, since an exponent byte of 0 is how the format marks it. No sign bit
  // is written, so `value` must not be negative.
  uint32_t bits = 0;
  if (value != 0) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, fraction in [0.5, 1)
    // Doubling the fraction brings it into [1, 2), and the leading 1 is implied and not stored.
    // Whole seconds within a day need at most 17 bits, so nothing is lost in rounding.
    const auto mantissa = static_cast<uint32_t>(std::lround((2 * fraction - 1) * 8388608.0)) & 0x7FFFFF;
    // The doubling takes one off the exponent, hence 128 here against the 129 that MbfSingleAt
    // subtracts. For 3600, frexp gives 0.87890625 and 12; the stored exponent is 140, the mantissa
    // 0x610000, and reading back gives 1.7578125 * 2^11.
    bits = (static_cast<uint32_t>(exponent + 128) << 24) | mantissa;
  }
  // Low byte first, which puts the exponent in the fourth byte: 3600 becomes 00 00 61 8C.
  for (int i = 0; i < 4; ++i) record[offset + static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Fills the offsets that ReadV14 looks at and leaves blanks elsewhere. The record is exactly 128
// bytes, the one length LooksLikeV12 accepts, so it is the contents that must keep it from being
// taken for v12: the letters at 11 and 12 fall into the v12 speed field, and the "21" at 56 is no
// v12 graphics value.
std::string PcboardV14(char graphics, const std::string& dte, const std::string& connect, char port, int16_t minutes) {
  std::string record(128, ' ');
  Put(record, 0, "-1 0 0 0 -1");
  record[11] = graphics;
  Put(record, 12, "A");
  Put(record, 13, dte);
  Put(record, 18, connect);
  Put(record, 25, "PAT");
  Put(record, 56, "21:30");
  Put(record, 84, "PAT QUILL");
  PutInt16(record, 109, minutes);
  record[125] = port;
  return record;
}

TEST(DropFileTest, PcboardSys) {
  std::string nul_padded = PcboardV14('N', "38400", "38400", '1', 12);
  // 9 characters and 16 NULs replace 25 bytes, so the later offsets do not move.
  nul_padded.replace(84, 25, std::string("PAT QUILL") + std::string(16, '\0'));
  std::string ansi_byte = PcboardV14('N', "19200", "Telne", '1', 60);
  // The ANSI byte sits just past a 128-byte record, so the record has to grow before it can be
  // set. It then overrides the 'N' at offset 11.
  ansi_byte += std::string(16, '\0');
  ansi_byte[128] = 1;
  std::string first_name_only = PcboardV14('Y', "2400 ", "2400 ", '2', 5);
  // With the full name blank, ReadV14 falls back to the "PAT" at offset 25.
  Put(first_name_only, 84, std::string(25, ' '));

  // No v12 record may be longer or shorter than this. Used time is 37800 - 36000 = 1800 seconds,
  // which leaves 1800 of the 3600 allowed.
  std::string v12(128, ' ');
  Put(v12, 10, "2400");
  Put(v12, 14, "ROBIN MARE");
  Put(v12, 56, "-1");
  PutMbf(v12, 72, 36000);  // logged on at 10:00
  PutMbf(v12, 76, 3600);   // an hour allowed
  PutMbf(v12, 80, 37800);  // the door opened at 10:30
  std::string v12_local = v12;
  Put(v12_local, 10, "Loca");
  Put(v12_local, 56, " 0");
  // The door time is smaller than the logon time, so a day is added: 200 + 86400 - 86000 = 600
  // seconds used, and 3000 of the copied 3600 are left.
  PutMbf(v12_local, 72, 86000);  // across midnight: logon 23:53:20, door 00:03:20
  PutMbf(v12_local, 80, 200);

  // Either "Local" in the connect field or port '0' is enough to make a v14 caller local. The
  // first case has two rates, and the one at offset 13 is expected. A record of 'x' fails both
  // layout tests on its contents, and "-1" ends before the graphics letter.
  ExpectCases({
      {"v14 remote on COM1", DropFormat::kPcboardSys, PcboardV14('Y', "38400", "28800", '1', 45),
       Info("PAT QUILL", true, 2700, {kRemote, 1, 38400, -1})},
      {"Local in the connect field", DropFormat::kPcboardSys, PcboardV14('Y', "38400", "Local", '1', 45),
       Info("PAT QUILL", true, 2700, {kLocal, 0, 0, -1})},
      {"port 0 is local", DropFormat::kPcboardSys, PcboardV14('N', "38400", "38400", '0', 45),
       Info("PAT QUILL", false, 2700, {kLocal, 0, 0, -1})},
      {"NUL padding", DropFormat::kPcboardSys, nul_padded, Info("PAT QUILL", false, 720, {kRemote, 1, 38400, -1})},
      {"ANSI from the byte at 128; connect field holds the connection type", DropFormat::kPcboardSys, ansi_byte,
       Info("PAT QUILL", true, 3600, {kRemote, 1, 19200, -1})},
      {"no full name: the first name", DropFormat::kPcboardSys, first_name_only,
       Info("PAT", true, 300, {kRemote, 2, 2400, -1})},
      {"USERS.SYS reads the PCBOARD.SYS bytes", DropFormat::kUsersSys, PcboardV14('Y', "9600 ", "9600 ", '3', 1),
       Info("PAT QUILL", true, 60, {kRemote, 3, 9600, -1})},
      {"32767 minutes are clamped", DropFormat::kPcboardSys, PcboardV14('Y', "9600 ", "9600 ", '3', 32767),
       Info("PAT QUILL", true, kMaxSecondsLeft, {kRemote, 3, 9600, -1})},
      {"v12: time allowed less the time since logon", DropFormat::kPcboardSys, v12,
       Info("ROBIN MARE", true, 1800, {kRemote, 0, 2400, -1})},
      {"v12 local, across midnight", DropFormat::kPcboardSys, v12_local,
       Info("ROBIN MARE", false, 3000, {kLocal, 0, 0, -1})},
      {"neither layout", DropFormat::kPcboardSys, std::string(128, 'x'), Info("", std::nullopt, std::nullopt, {})},
      {"too short for anything", DropFormat::kPcboardSys, "-1", Info("", std::nullopt, std::nullopt, {})},
  });
}

TEST(DropFileTest, FormatsWithoutALayoutGiveNothing) {
  for (DropFormat format : {DropFormat::kAuntieSys, DropFormat::kUbbsSys, DropFormat::kStandardSys}) {
    EXPECT_FALSE(HasKnownLayout(format));
    // The bytes are a valid DOOR.SYS, so an empty result shows that the format alone decides and
    // no other layout is tried.
    EXPECT_EQ(ReadDropFile(format, Sample("DOOR.SYS-from-demoscene")), DropFileInfo{}) << DropFormatName(format);
  }
}

TEST(DropFileTest, FormatChosenByTheNameInCapitals) {
  struct NameCase {
    const char* path;
    std::optional<DropFormat> format;
  };
  // Case does not matter, the character after DORINFO may be a digit or a letter, and DOOR.SYS may
  // have a prefix, as in NODE2DOOR.SYS. A familiar extension is not enough: EXITINFO.BBS gives no
  // format although CALLINFO.BBS does.
  const NameCase cases[] = {
      {"DOOR.SYS", DropFormat::kDoorSys},
      {"/bbs/node1/door.sys", DropFormat::kDoorSys},
      {"/bbs/node1/Door.Sys", DropFormat::kDoorSys},
      {"/bbs/temp1/door32.sys", DropFormat::kDoor32Sys},
      {"DORINFO1.DEF", DropFormat::kDorinfoDef},
      {"/x/dorinfoa.def", DropFormat::kDorinfoDef},
      {"DORINFO.TXT", std::nullopt},
      {"/bbs/PCBOARD.SYS", DropFormat::kPcboardSys},
      {"/bbs/users.sys", DropFormat::kUsersSys},
      {"CALLINFO.BBS", DropFormat::kCallinfoBbs},
      {"chain.txt", DropFormat::kChainTxt},
      {"SFDOORS.DAT", DropFormat::kSfdoorsDat},
      {"TRIBBS.SYS", DropFormat::kTribbsSys},
      {"AUNTIE.SYS", DropFormat::kAuntieSys},
      {"UBBS.SYS", DropFormat::kUbbsSys},
      {"STANDARD.SYS", DropFormat::kStandardSys},
      {"NODE2DOOR.SYS", DropFormat::kDoorSys},
      {"/bbs/door.sys.d/info.txt", std::nullopt},  // only the file's own name counts
      {"EXITINFO.BBS", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(DropFormatForName(c.path), c.format) << c.path;
}

TEST(DropTextTest, FieldForms) {
  EXPECT_EQ(LeadingNumber("   2259.58"), 2259);
  EXPECT_EQ(LeadingNumber("2400 BAUD,N,8,1"), 2400);
  EXPECT_EQ(LeadingNumber("-1"), -1);
  EXPECT_EQ(LeadingNumber("KB"), std::nullopt);
  EXPECT_EQ(LeadingNumber(""), std::nullopt);
  // Too many digits for int64_t stop at the parser's ceiling instead of wrapping round.
  EXPECT_EQ(LeadingNumber("99999999999999999999999999"), 1000000000000LL);
  EXPECT_EQ(ComPort("COM2:"), 2);
  EXPECT_EQ(ComPort(" com0 "), 0);
  EXPECT_EQ(ComPort("COM"), std::nullopt);
  EXPECT_EQ(ComPort("COMX:"), std::nullopt);
  // MinutesField limits whole minutes and then multiplies by 60, so this equality holds only while
  // kMaxSecondsLeft is a multiple of 60.
  EXPECT_EQ(MinutesField(99999999999LL), kMaxSecondsLeft);
  EXPECT_EQ(SecondsField(-5), std::nullopt);
}

}  // namespace
}  // namespace doorkit
