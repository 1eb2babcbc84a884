// Every field of every layout, one table row each: the setter, applied to a
// record read from a file of patterned bytes and written back, must change
// exactly the field's bytes (a flag or a network only its bit) to the
// expected encoding, and the getter must give the value back. A second table
// check proves the rows name every accessor the layout tables have.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/unit_views.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"

namespace boarddata {
namespace {

using testing::Pattern;
using testing::TestBoard;

// Checks the record layouts from outside, by comparing file bytes before and after each setter
// with tables of offsets written out by hand. A FieldCase pairs one setter and getter with the
// bytes they must produce, and a Harness adds the file, the read and write calls and the layout
// view of one unit. FieldCoverage runs each harness through two tests, one for the bytes and one
// that matches the rows with the layout table. EmptyRecord separately checks what InitRecord
// writes. Adding an accessor to a layout means adding a row here, or the second test fails.
struct Outcome {
  std::vector<uint8_t> bytes;  // what the field's bytes must be afterwards
  std::string got;             // what the getter must then give
};

// One row of a harness. `set` calls the setter and returns the expected outcome, so it must run
// after the record was read and before it is written. `part` tells apart rows that share an
// offset, such as the flags of one byte.
struct FieldCase {
  std::string name;
  uint32_t offset;  // within the record or entry
  uint32_t width;
  int part;                                       // the bit or network number, -1 for a whole field
  std::function<Outcome(ConstBytes before)> set;  // `before`: the field's bytes as read
  std::function<std::string()> get;
};

// Builds a text field as it must lie in the file: spaces throughout, the text over them, then a
// NUL. "Wren 41" in 41 bytes gives 7 characters, the NUL at byte 7 and 33 spaces. The text must be
// shorter than the width, because the NUL is stored at index text.size().
std::vector<uint8_t> Encoded(const std::string& text, uint32_t width) {
  std::vector<uint8_t> bytes(width, ' ');
  std::copy(text.begin(), text.end(), bytes.begin());
  bytes[text.size()] = 0;
  return bytes;
}

// Makes a row for a whole text field. The bytes read before do not matter, since the setter must
// replace the full width, padding included.
FieldCase Text(std::string name, uint32_t offset, uint32_t width, void (*set)(std::string), std::string (*get)()) {
  return {name,
          offset,
          width,
          -1,
          [=](ConstBytes) {
            // At most 7 characters with the widths used here, and \"Wren 9\" with its NUL still
            // fits the narrowest field of 9 bytes.
            const std::string value = "Wren " + std::to_string(width);
            set(value);
            return Outcome{Encoded(value, width), value};
          },
          get};
}

// Makes a row for one item of a text list. `offset` is that item's own place, worked out by the
// caller, while `index` is the number handed to the accessors.
FieldCase TextItem(std::string name, uint32_t offset, uint32_t width, int16_t index, void (*set)(int16_t, std::string),
                   std::string (*get)(int16_t)) {
  return {name + "(" + std::to_string(index) + ")",
          offset,
          width,
          -1,
          [=](ConstBytes) {
            // The number makes each item's text different, so a getter that returned a neighbour's
            // text would not pass for this one.
            const std::string value = "Item " + std::to_string(index);
            set(index, value);
            return Outcome{Encoded(value, width), value};
          },
          [=] { return get(index); }};
}

// Makes a row for a two-byte integer. The expected bytes come from shifts and not from the unit's
// own encoder, so a mistake there cannot hide itself, and the result does not depend on the
// machine's byte order.
FieldCase Int16(std::string name, uint32_t offset, int16_t value, void (*set)(int16_t), int16_t (*get)()) {
  return {name,
          offset,
          2,
          -1,
          [=](ConstBytes) {
            set(value);
            // Going through the unsigned type gives the two's complement bits: -2 becomes 0xFFFE
            // and is expected as FE FF.
            const auto u = static_cast<uint16_t>(value);
            return Outcome{{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)}, std::to_string(value)};
          },
          [=] { return std::to_string(get()); }};
}

// The four-byte counterpart of Int16, also low byte first: 70000 is 0x00011170 and must appear as
// 70 11 01 00.
FieldCase Int32(std::string name, uint32_t offset, int32_t value, void (*set)(int32_t), int32_t (*get)()) {
  return {name,
          offset,
          4,
          -1,
          [=](ConstBytes) {
            set(value);
            // Keeps the shifts on an unsigned value: -5 becomes 0xFFFFFFFB, expected as FB FF FF
            // FF.
            const auto u = static_cast<uint32_t>(value);
            return Outcome{{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                            static_cast<uint8_t>(u >> 24)},
                           std::to_string(value)};
          },
          [=] { return std::to_string(get()); }};
}

// Sets the flag to the opposite of what was read.
FieldCase Flag(std::string name, uint32_t offset, int bit, void (*set)(int), int (*get)()) {
  return {name,
          offset,
          1,
          bit,
          [=](ConstBytes before) {
            const int was = (before[0] >> bit) & 1;
            set(1 - was);
            // XOR flips the one bit and keeps the other seven, so a setter that disturbs a
            // neighbour fails. With 0x05 read and bit 2, the flag was 1, is set to 0, and the byte
            // must become 0x01.
            return Outcome{{static_cast<uint8_t>(before[0] ^ (1u << bit))}, std::to_string(1 - was)};
          },
          [=] { return std::to_string(get()); }};
}

// Sets the network's membership bit to the opposite of what was read.
FieldCase Network(std::string name, uint32_t offset, int16_t network, void (*set)(int16_t, int), int (*get)(int16_t)) {
  return {name + "(" + std::to_string(network) + ")",
          offset,
          2,
          network,
          [=](ConstBytes before) {
            // Joins the two bytes low byte first, so networks 1 to 8 lie in the first byte and 9
            // to 16 in the second.
            const uint16_t map = static_cast<uint16_t>(before[0] | (before[1] << 8));
            // Networks count from 1 but bits from 0: network 9 is bit 8 of the map, the lowest bit
            // of the second byte.
            const int was = (map >> (network - 1)) & 1;
            set(network, 1 - was);
            // Both bytes are expected back with one bit flipped, so a change to any other
            // membership shows up.
            const uint16_t now = static_cast<uint16_t>(map ^ (1u << (network - 1)));
            return Outcome{{static_cast<uint8_t>(now), static_cast<uint8_t>(now >> 8)}, std::to_string(1 - was)};
          },
          [=] { return std::to_string(get(network)); }};
}

// The macros paste unit and field into the accessor names: TEXT(FArea, Name, 0, 41) passes
// "FAreaName", FAreaSetName and FAreaGetName. A row for an accessor that does not exist therefore
// does not compile.
#define TEXT(U, F, offset, width) Text(#U#F, offset, width, U##Set##F, U##Get##F)
#define INT16(U, F, offset, value) Int16(#U#F, offset, value, U##Set##F, U##Get##F)
#define INT32(U, F, offset, value) Int32(#U#F, offset, value, U##Set##F, U##Get##F)
#define FLAG(U, F, offset, bit) Flag(#U#F, offset, bit, U##Set##F, U##Get##F)

// How a unit's record gets from the file into the buffer and back.
struct Harness {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
  // or underscores.
  std::string name;
  std::string file;                               // the file under test, below the board directory
  size_t file_size;                               // patterned bytes it starts with
  int64_t record_offset;                          // where the record or entry lies in it
  // Runs before the file under test is written and before `read`.
  std::function<void(const TestBoard&)> prepare;  // the other files the unit needs
  std::function<void()> read;
  // Must close the unit as well, so that the next case can open its own board's file.
  std::function<void()> write;
  // Gives the layout table against which the rows are matched.
  UnitView (*view)();
  std::vector<FieldCase> cases;
};

// Offsets and widths are repeated here and not taken from the unit's layout, so a field moved by
// mistake makes the test fail. Spare and Filler have no accessors and get no row; that they stay
// unchanged is checked with the bytes outside each field.
std::vector<FieldCase> FAreaCases() {
  std::vector<FieldCase> cases = {
      TEXT(FArea, Name, 0, 41),
      TEXT(FArea, Text1, 41, 81),
      TEXT(FArea, Text2, 122, 81),
      TEXT(FArea, Text3, 203, 81),
      TEXT(FArea, Text4, 284, 81),
      TEXT(FArea, Text5, 365, 81),
      INT16(FArea, SecurityLevel1, 1256, 0x1234),
      INT16(FArea, SecurityLevel2, 1258, -2),
      INT16(FArea, Switch, 1260, 1),
      FLAG(FArea, Private, 1262, 0),
      FLAG(FArea, Flag1, 1262, 1),
      FLAG(FArea, Flag2, 1262, 2),
      FLAG(FArea, Flag3, 1262, 3),
      FLAG(FArea, Flag4, 1262, 4),
      INT16(FArea, Extra, 1272, INT16_MIN),
  };
  // The accessors count items from 1, so item 1 is at 446 and item 10 at 446 + 81 * 9 = 1175.
  for (int16_t i = 1; i <= 10; ++i) {
    cases.push_back(TextItem("FAreaTextList", static_cast<uint32_t>(446 + 81 * (i - 1)), 81, i, FAreaSetTextList,
                             FAreaGetTextList));
  }
  return cases;
}

// The 41-byte name puts the integers at odd offsets, so these rows also cover values that are not
// aligned in the record.
std::vector<FieldCase> MConfCases() {
  std::vector<FieldCase> cases = {
      TEXT(MConf, Name, 0, 41),
      INT16(MConf, SecurityLevel1, 41, 100),
      INT16(MConf, SecurityLevel2, 43, -100),
      INT16(MConf, Extra, 45, 0x0102),
      INT32(MConf, ExtraLong, 47, -123456789),
      FLAG(MConf, Flag0, 53, 0),
      FLAG(MConf, Private, 53, 1),
      FLAG(MConf, Flag2, 53, 2),
      FLAG(MConf, Flag3, 53, 3),
      FLAG(MConf, Flag4, 53, 4),
      FLAG(MConf, Flag5, 53, 5),
      FLAG(MConf, Flag6, 53, 6),
      FLAG(MConf, Flag7, 53, 7),
  };
  // The 16 rows share offset 51 and differ in their network number, which keeps them distinct when
  // the rows are matched with the layout.
  for (int16_t i = 1; i <= 16; ++i) {
    cases.push_back(Network("MConfNetwork", 51, i, MConfSetNetwork, MConfGetNetwork));
  }
  return cases;
}

std::vector<FieldCase> NetworkCases() { return {TEXT(Network, Name, 0, 41)}; }

// The ten flags span two bytes: Flag0 to Flag7 are the bits of byte 458, and Flag8 starts again at
// bit 0 of byte 459. The negative and extreme values check sign handling and all four bytes of an
// integer.
std::vector<FieldCase> UsersCases() {
  std::vector<FieldCase> cases = {
      TEXT(Users, Name, 0, 61),
      TEXT(Users, Text1, 61, 61),
      TEXT(Users, Text2, 122, 16),
      TEXT(Users, Text3, 138, 41),
      TEXT(Users, Text4, 179, 41),
      TEXT(Users, Text5, 220, 31),
      TEXT(Users, Text6, 251, 31),
      TEXT(Users, Text7, 282, 31),
      TEXT(Users, Text8, 313, 11),
      TEXT(Users, Text9, 324, 31),
      TEXT(Users, Text10, 355, 9),
      TEXT(Users, Text11, 364, 9),
      TEXT(Users, Text12, 373, 9),
      TEXT(Users, Text13, 382, 9),
      TEXT(Users, Text14, 391, 15),
      INT16(Users, Int1, 406, 2),
      INT16(Users, SecurityLevel, 408, 255),
      INT16(Users, Int2, 410, -1),
      INT16(Users, Int3, 412, 0x4321),
      INT16(Users, SavedConference, 414, 7),
      INT16(Users, SavedFileArea, 416, 5),
      INT16(Users, Int4, 418, 255),
      INT16(Users, Int5, 420, 5),
      INT16(Users, Int6, 422, 6),
      INT16(Users, Int7, 424, 7),
      INT16(Users, Int8, 426, 8),
      INT16(Users, Int9, 428, 9),
      INT16(Users, Int10, 430, 10),
      INT32(Users, Long1, 432, 1),
      INT32(Users, Long2, 436, -2),
      INT32(Users, Long3, 440, 0x01020304),
      INT32(Users, Long4, 444, INT32_MIN),
      INT32(Users, Long5, 448, INT32_MAX),
      INT32(Users, Long6, 452, 6),
      FLAG(Users, Flag0, 458, 0),
      FLAG(Users, Flag1, 458, 1),
      FLAG(Users, Flag2, 458, 2),
      FLAG(Users, Flag3, 458, 3),
      FLAG(Users, Flag4, 458, 4),
      FLAG(Users, Flag5, 458, 5),
      FLAG(Users, Flag6, 458, 6),
      FLAG(Users, Flag7, 458, 7),
      FLAG(Users, Flag8, 459, 0),
      FLAG(Users, Flag9, 459, 1),
  };
  for (int16_t i = 1; i <= 16; ++i) {
    cases.push_back(Network("UsersNetwork", 456, i, UsersSetNetwork, UsersGetNetwork));
  }
  return cases;
}

// Here an offset counts within one matrix entry, which is a single byte with Access as its lowest
// bit.
std::vector<FieldCase> UsersSpfCases() { return {FLAG(UsersSpf, Access, 0, 0)}; }

// An entry takes 13 bytes: two Int32, two Int16 and a flag byte at offset 12.
std::vector<FieldCase> UsersSpmCases() {
  return {INT32(UsersSpm, Long1, 0, 0x11223344), INT32(UsersSpm, Long2, 4, -5), INT16(UsersSpm, Int1, 8, -300),
          INT16(UsersSpm, Int2, 10, 1),          FLAG(UsersSpm, Access, 12, 0), FLAG(UsersSpm, Flag1, 12, 1)};
}

// The rows carry the accessor names, such as FileArea, where the layout says CurrentFileArea. That
// does no harm, because rows and layout are matched by offset and bit, not by name.
std::vector<FieldCase> DoorsTmpCases() {
  std::vector<FieldCase> cases = {
      INT16(DoorsTmp, Int1, 0, 1),    INT16(DoorsTmp, FileArea, 2, 7), INT16(DoorsTmp, Conference, 4, 3),
      INT16(DoorsTmp, Int2, 6, 2),    INT16(DoorsTmp, Int3, 8, -3),    INT16(DoorsTmp, Int4, 10, 4),
      INT16(DoorsTmp, Int5, 12, 5),   INT16(DoorsTmp, Int6, 14, 6),    INT32(DoorsTmp, UserRecord, 16, 70000),
      INT32(DoorsTmp, Long1, 20, -1), INT32(DoorsTmp, Long2, 24, 2),   INT32(DoorsTmp, Long3, 28, 3),
  };
  for (int bit = 0; bit < 8; ++bit) {
    // The macros cannot paste a loop variable into a name, so the functions are listed in tables.
    // Position is the bit number, and both tables must keep the same order.
    static void (*const setters[])(int) = {DoorsTmpSetFlag0, DoorsTmpSetFlag1, DoorsTmpSetFlag2, DoorsTmpSetFlag3,
                                           DoorsTmpSetFlag4, DoorsTmpSetFlag5, DoorsTmpSetFlag6, DoorsTmpSetFlag7};
    static int (*const getters[])() = {DoorsTmpGetFlag0, DoorsTmpGetFlag1, DoorsTmpGetFlag2, DoorsTmpGetFlag3,
                                       DoorsTmpGetFlag4, DoorsTmpGetFlag5, DoorsTmpGetFlag6, DoorsTmpGetFlag7};
    cases.push_back(Flag("DoorsTmpFlag" + std::to_string(bit), 32, bit, setters[bit], getters[bit]));
  }
  // Outside the loop because these bits belong to the next byte and are numbered from 0 again.
  cases.push_back(FLAG(DoorsTmp, Flag8, 33, 0));
  cases.push_back(FLAG(DoorsTmp, Flag9, 33, 1));
  cases.push_back(FLAG(DoorsTmp, Flag10, 33, 2));
  return cases;
}

// The record files hold three records and the second one is tested, so a transfer at the wrong
// place or of the wrong length would show in the bytes before or after it.
std::vector<Harness> Harnesses() {
  auto none = [](const TestBoard&) {};
  return {
      {"FArea", "MWORK/FAREA.DAT", 3 * 4096, 4096, none, [] { FAreaOpenRead(2); }, [] { FAreaWriteClose(2); },
       FAreaView, FAreaCases()},
      {"MConf", "MWORK/MCONF.DAT", 3 * 1024, 1024, none, [] { MConfOpenRead(2); }, [] { MConfWriteClose(2); },
       MConfView, MConfCases()},
      {"Network", "MWORK/NETWORK.DAT", 3 * 256, 256, none, [] { NetworkOpenRead(2); }, [] { NetworkWriteClose(2); },
       NetworkView, NetworkCases()},
      {"Users", "MWORK/USERS.DAT", 3 * 1024, 1024, none, [] { UsersOpenRead(2); }, [] { UsersWriteClose(2); },
       UsersView, UsersCases()},
      // 5 users and 3 areas: the entry of user 2 for area 3 is byte 5.
      {"UsersSpf", "MWORK/USERS.SPF", 15, 5,
       [](const TestBoard& b) {
         // These lengths give 3 areas and 5 users, hence 15 one-byte entries. The entries of one
         // user lie together, so user 2 and area 3 give (2 - 1) * 3 + (3 - 1) = 5.
         b.Sparse("MWORK/FAREA.DAT", 3 * 4096);
         b.Sparse("MWORK/USERS.DAT", 5 * 1024);
       },
       [] { UsersSpfOpenRead(2, 3); },
       [] {
         UsersSpfWrite(2, 3);
         UsersSpfClose();
       },
       UsersSpfView, UsersSpfCases()},
      // 5 users and 2 conferences: the entry of user 3 for conference 2 is at 65.
      {"UsersSpm", "MWORK/USERS.SPM", 130, 65,
       [](const TestBoard& b) {
         // With 2 conferences and 5 users there are 10 entries of 13 bytes, 130 in all. User 3 and
         // conference 2 give entry (3 - 1) * 2 + (2 - 1) = 5, at byte 5 * 13 = 65.
         b.Sparse("MWORK/MCONF.DAT", 2 * 1024);
         b.Sparse("MWORK/USERS.DAT", 5 * 1024);
       },
       [] { UsersSpmOpenRead(3, 2); },
       [] {
         UsersSpmWrite(3, 2);
         UsersSpmClose();
       },
       UsersSpmView, UsersSpmCases()},
      {"DoorsTmp", "NWORK/DOORS.TMP", 100, 0, none, [] { DoorsTmpOpenRead(); }, [] { DoorsTmpWriteClose(); },
       DoorsTmpView, DoorsTmpCases()},
  };
}

// GoogleTest finds this function by its argument type and prints the unit's name for a parameter,
// where it would otherwise dump the object's bytes.
void PrintTo(const Harness& h, std::ostream* os) { *os << h.name; }

class FieldCoverage : public ::testing::TestWithParam<Harness> {};

// For each field the test writes a patterned file, reads the record, calls the setter and writes
// the record back. It then compares the complete file with the pattern, so a changed byte outside
// the field fails just as a wrong one inside does.
TEST_P(FieldCoverage, EverySetterChangesExactlyItsOwnBytes) {
  const Harness& h = GetParam();
  for (uint32_t seed : {1u, 2u}) {
    // The second pattern is the complement of the first, so every flag and
    // network bit gets set from 0 and cleared from 1.
    std::vector<uint8_t> pattern = Pattern(h.file_size);
    if (seed == 2) {
      for (uint8_t& b : pattern) b = static_cast<uint8_t>(~b);
    }
    for (const FieldCase& c : h.cases) {
      SCOPED_TRACE(c.name + " pattern " + std::to_string(seed));
      // A new board for each field, so that an earlier setter's change cannot hide or cause a
      // difference.
      TestBoard board;
      h.prepare(board);
      board.Write(h.file, pattern);
      h.read();
      const int64_t start = h.record_offset + c.offset;
      // The span is taken from the pattern and not from the unit's buffer, so a faulty read cannot
      // shape the expected bytes.
      const Outcome want = c.set(ConstBytes(pattern).subspan(static_cast<size_t>(start), static_cast<size_t>(c.width)));
      h.write();

      const std::vector<uint8_t> after = board.Read(h.file);
      // Must stop the test on a mismatch, because the loop below uses positions of one vector to
      // index the other. It also shows that the write neither cut nor lengthened the file:
      // DOORS.TMP keeps its 100 bytes although its record has 42.
      ASSERT_EQ(after.size(), pattern.size());
      const size_t first = static_cast<size_t>(start);
      for (size_t i = 0; i < after.size(); ++i) {
        // The lower bound is tested first, so the unsigned i - first below cannot wrap around.
        if (i >= first && i < first + static_cast<size_t>(c.width)) {
          EXPECT_EQ(after[i], want.bytes[i - first]) << "field byte " << i - first;
        } else {
          EXPECT_EQ(after[i], pattern[i]) << "byte " << i << " outside the field changed";
        }
      }
      // Asked after the write has closed the unit, this also shows that the buffer keeps its
      // record.
      EXPECT_EQ(c.get(), want.got);
    }
  }
}

// Every accessor the layout table has (text items, integers, named flag bits,
// the 16 networks of a map) appears as one row of the harness, at the offset
// the board's files have it.
TEST_P(FieldCoverage, RowsNameEveryAccessorOfTheLayout) {
  // Both sides are reduced to sets of offset and part, with -1 for a whole field. Comparing the
  // sets finds a missing row as well as a row with no accessor behind it.
  const Harness& h = GetParam();
  std::set<std::pair<uint32_t, int>> accessors;
  for (const Field& field : h.view().layout) {
    if (!field.has_accessor) continue;
    switch (field.kind) {
      case Kind::kText:
        // A list gives one pair for each item: FArea's TextList yields ten, from 446 to 1175 in
        // steps of 81.
        for (uint32_t i = 0; i < field.count; ++i) accessors.insert({field.offset + i * field.width, -1});
        break;
      case Kind::kInt16:
      case Kind::kInt32: accessors.insert({field.offset, -1}); break;
      case Kind::kFlagByte:
        for (size_t bit = 0; bit < field.bits.size(); ++bit) {
          // Bits without a name have no accessor. FArea's flag byte names five bits and so asks
          // for five rows.
          if (!field.bits[bit].empty()) accessors.insert({field.offset, static_cast<int>(bit)});
        }
        break;
      case Kind::kMembership:
        // Counts from 1, to agree with the part that Network() stores.
        for (int network = 1; network <= 16; ++network) accessors.insert({field.offset, network});
        break;
      case Kind::kBytes: break;
    }
  }
  std::set<std::pair<uint32_t, int>> rows;
  // The result of insert catches a row entered twice, which the set would otherwise swallow
  // unnoticed.
  for (const FieldCase& c : h.cases) EXPECT_TRUE(rows.insert({c.offset, c.part}).second) << c.name;
  EXPECT_EQ(rows, accessors);
}

// Makes one instance of both tests for each harness, with the unit's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(AllUnits, FieldCoverage, ::testing::ValuesIn(Harnesses()),
                         [](const auto& test) { return test.param.name; });

// What InitRecord writes, from the board's description of each record: one NUL
// and spaces in each text field (Filler included), zeros everywhere else.
struct EmptyRecordCase {
  std::string name;
  std::string file;
  uint32_t length;
  std::vector<std::pair<uint32_t, uint32_t>> texts;  // offset, width of each text item
  // All three are called with the same signatures for every unit, so the Users functions need the
  // adapters below.
  void (*open_read)(int16_t);
  void (*init)(int16_t);
  void (*close)();
};

// Lists the FArea ranges that must hold a NUL and spaces. The ten list items are added by the
// loop, and {1274, 2822} is the filler up to byte 4096.
std::vector<std::pair<uint32_t, uint32_t>> FAreaTexts() {
  std::vector<std::pair<uint32_t, uint32_t>> texts = {{0, 41},   {41, 81},  {122, 81},   {203, 81},
                                                      {284, 81}, {365, 81}, {1274, 2822}};
  // Counts from 0, unlike the accessors, so the last item is 446 + 81 * 9 = 1175.
  for (uint32_t i = 0; i < 10; ++i) texts.push_back({446 + 81 * i, 81});
  return texts;
}

// The Users calls take a uint16_t record number, and a pointer to such a function does not convert
// to the table's int16_t type. The cast leaves the record number 2 used here unchanged.
void UsersOpenRead16(int16_t n) { UsersOpenRead(static_cast<uint16_t>(n)); }
void UsersInitRecord16(int16_t n) { UsersInitRecord(static_cast<uint16_t>(n)); }

void PrintTo(const EmptyRecordCase& c, std::ostream* os) { *os << c.name; }

class EmptyRecord : public ::testing::TestWithParam<EmptyRecordCase> {};

// Initializes the middle one of three patterned records and compares the whole file, so both
// neighbours must keep their pattern. No separate write is called: InitRecord has to store the
// record itself.
TEST_P(EmptyRecord, InitRecordWritesExactlyTheEmptyValues) {
  const EmptyRecordCase& c = GetParam();
  TestBoard board;
  const std::vector<uint8_t> pattern = Pattern(3 * c.length);
  board.Write(c.file, pattern);
  c.open_read(2);
  c.init(2);
  c.close();

  std::vector<uint8_t> want(pattern);
  // Zeroes all of record 2 first, from byte `length` up to 2 * `length`, so that the integers,
  // flags and spare bytes are already right and just the texts remain.
  std::fill(want.begin() + c.length, want.begin() + 2 * c.length, uint8_t{0});
  for (auto [offset, width] : c.texts) {
    // Starts one byte into the text and leaves the zero before it as the NUL. For FArea's name,
    // byte 4096 stays 0 and bytes 4097 to 4136 become spaces.
    std::fill_n(want.begin() + c.length + offset + 1, width - 1, uint8_t{' '});
  }
  EXPECT_EQ(board.Read(c.file), want);
}

// For MConf, Network and Users the last pair is the filler that runs to the record's end: 63 + 961
// = 1024, 41 + 215 = 256 and 468 + 556 = 1024. Leaving it out would make the test expect zeros
// there.
INSTANTIATE_TEST_SUITE_P(
    RecordUnits, EmptyRecord,
    ::testing::Values(
        EmptyRecordCase{"FArea", "MWORK/FAREA.DAT", 4096, FAreaTexts(), FAreaOpenRead, FAreaInitRecord, FAreaClose},
        EmptyRecordCase{
            "MConf", "MWORK/MCONF.DAT", 1024, {{0, 41}, {63, 961}}, MConfOpenRead, MConfInitRecord, MConfClose},
        EmptyRecordCase{"Network",
                        "MWORK/NETWORK.DAT",
                        256,
                        {{0, 41}, {41, 215}},
                        NetworkOpenRead,
                        NetworkInitRecord,
                        NetworkClose},
        EmptyRecordCase{"Users",
                        "MWORK/USERS.DAT",
                        1024,
                        {{0, 61},
                         {61, 61},
                         {122, 16},
                         {138, 41},
                         {179, 41},
                         {220, 31},
                         {251, 31},
                         {282, 31},
                         {313, 11},
                         {324, 31},
                         {355, 9},
                         {364, 9},
                         {373, 9},
                         {382, 9},
                         {391, 15},
                         {468, 556}},
                        UsersOpenRead16,
                        UsersInitRecord16,
                        UsersClose}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace boarddata
