// Setters at the edges of what their field takes, through the real units: a
// record read from a file of patterned bytes, set, and written back. A value
// the field does not accept leaves the field's bytes as they were; an
// accepted one is stored; a text longer than its field is cut to fit. Every
// byte outside the field stays as read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boarddata/board_files.h"
#include "boarddata/farea.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"

namespace boarddata {
namespace {

using testing::Pattern;
using testing::TestBoard;

constexpr int16_t kRecord = 2;  // the record set; record 1 and 3 around it

std::vector<uint8_t> Int16Bytes(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
}

std::vector<uint8_t> TextBytes(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

struct Unit {
  const char* file;
  int32_t record_length;
  std::function<void()> read;   // record kRecord into the buffer
  std::function<void()> write;  // the buffer back as record kRecord
};

const Unit kFArea = {"MWORK/FAREA.DAT", kFAreaRecordLength, [] { FAreaOpenRead(kRecord); },
                     [] { FAreaWriteClose(kRecord); }};
const Unit kUsers = {"MWORK/USERS.DAT", kUsersRecordLength, [] { UsersOpenRead(kRecord); },
                     [] { UsersWriteClose(kRecord); }};

const std::string kSeventy = "Wrenfield and Wrenmarsh keep a name of sixty characters; ten more go!!";

struct Case {
  std::string what;
  const Unit* unit;
  uint32_t offset;
  std::vector<uint8_t> before;  // the field's bytes in the file
  std::function<void()> set;
  std::vector<uint8_t> after;  // the field's bytes written back
  std::function<std::string()> get;
  std::string got;  // what the getter gives after the set
};

std::vector<Case> Cases() {
  const auto switch_value = [] { return std::to_string(FAreaGetSwitch()); };
  const auto int1 = [] { return std::to_string(UsersGetInt1()); };
  const auto int4 = [] { return std::to_string(UsersGetInt4()); };
  return {
      {"FAreaSetSwitch(2)", &kFArea, 1260, Int16Bytes(0), [] { FAreaSetSwitch(2); }, Int16Bytes(0), switch_value, "0"},
      {"FAreaSetSwitch(-1)", &kFArea, 1260, Int16Bytes(0), [] { FAreaSetSwitch(-1); }, Int16Bytes(0), switch_value,
       "0"},
      {"FAreaSetSwitch(1)", &kFArea, 1260, Int16Bytes(0), [] { FAreaSetSwitch(1); }, Int16Bytes(1), switch_value, "1"},
      {"UsersSetInt1(3)", &kUsers, 406, Int16Bytes(1), [] { UsersSetInt1(3); }, Int16Bytes(1), int1, "1"},
      {"UsersSetInt1(-1)", &kUsers, 406, Int16Bytes(1), [] { UsersSetInt1(-1); }, Int16Bytes(1), int1, "1"},
      {"UsersSetInt1(2)", &kUsers, 406, Int16Bytes(1), [] { UsersSetInt1(2); }, Int16Bytes(2), int1, "2"},
      {"UsersSetInt4(256)", &kUsers, 418, Int16Bytes(7), [] { UsersSetInt4(256); }, Int16Bytes(7), int4, "7"},
      {"UsersSetInt4(255)", &kUsers, 418, Int16Bytes(7), [] { UsersSetInt4(255); }, Int16Bytes(255), int4, "255"},
      {"UsersSetName(70 characters)", &kUsers, 0, TextBytes("Ada Reed"), [] { UsersSetName(kSeventy); },
       TextBytes(kSeventy.substr(0, 60)), [] { return UsersGetName(); }, kSeventy.substr(0, 60)},
      {"UsersSetName(a short name)", &kUsers, 0, TextBytes(kSeventy.substr(0, 60)), [] { UsersSetName("Jo"); },
       [] {
         std::vector<uint8_t> bytes = TextBytes("Jo");
         bytes.resize(61, ' ');
         return bytes;
       }(),
       [] { return UsersGetName(); }, "Jo"},
  };
}

TEST(SetterEdges, OnlyAcceptedValuesAreStoredAndNothingElseMoves) {
  ASSERT_EQ(kSeventy.size(), 70u);
  for (const Case& c : Cases()) {
    TestBoard board;
    std::vector<uint8_t> bytes = Pattern(3 * static_cast<size_t>(c.unit->record_length));
    const size_t field = static_cast<size_t>(c.unit->record_length) * (kRecord - 1) + c.offset;
    std::copy(c.before.begin(), c.before.end(), bytes.begin() + static_cast<std::ptrdiff_t>(field));
    board.Write(c.unit->file, bytes);

    c.unit->read();
    c.set();
    EXPECT_EQ(c.get(), c.got) << c.what;
    c.unit->write();

    std::vector<uint8_t> expected = bytes;
    std::copy(c.after.begin(), c.after.end(), expected.begin() + static_cast<std::ptrdiff_t>(field));
    const std::vector<uint8_t> written = board.Read(c.unit->file);
    ASSERT_EQ(written.size(), expected.size()) << c.what;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(written[i], expected[i]) << c.what << ": byte " << i - field << " from the field's start";
    }
  }
}

}  // namespace
}  // namespace boarddata
