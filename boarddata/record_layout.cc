// The field encodings of the board's records.
#include "boarddata/record_layout.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "boarddata/coding.h"

namespace boarddata {
namespace {

// Serves single fields and members of an indexed family alike: `offset` is where the item starts,
// which differs from field.offset from item 2 on. The end is cut first, then leading spaces, so a
// NUL at the front or inside stays in the result. Five bytes holding "  AB " have text length 4
// and give "AB".
std::string TextOfItem(ConstBytes record, const Field& field, uint32_t offset) {
  assert(field.kind == Kind::kText);
  const char* begin = reinterpret_cast<const char*>(record.data() + offset);
  std::string_view text(begin, TextLength(std::string_view(begin, field.width)));
  // An item of padding alone is empty by now and the search gives npos; the min turns that into
  // removing nothing, where npos itself would run past the end.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return std::string(text);
}

// Needs a width of at least 1, since width - 1 is unsigned; TilesRecord refuses rows of width 0.
void StoreTextItem(Bytes record, const Field& field, uint32_t offset, std::string_view value) {
  assert(field.kind == Kind::kText);
  uint8_t* item = record.data() + offset;
  size_t stored = std::min<size_t>(value.size(), field.width - 1);
  std::copy_n(value.data(), stored, reinterpret_cast<char*>(item));
  item[stored] = 0;
  // Overwrites what a longer earlier text left behind. When the value fills width - 1 characters,
  // the range is empty.
  std::fill(item + stored + 1, item + field.width, uint8_t{' '});
}

// Both limits are included, and the default limits of a row let every int32 value through.
bool Accepts(const Field& field, int32_t value) { return value >= field.min && value <= field.max; }

// A byte is a space (0x20) or a NUL exactly when no bit but 0x20 is set in
// it, so eight bytes are all padding when their word has none of these set.
constexpr uint64_t kNotPadding = 0xDFDFDFDFDFDFDFDFu;

// Copies the bytes because an item can start at any offset, where reading through a uint64_t
// pointer would need alignment. Byte order does not matter: the mask is the same in each byte.
uint64_t WordAt(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

// From the end, 64 bytes at a time while they are all padding, then eight,
// then one: a record's filler runs to thousands of bytes of spaces, and
// every read of its fields passes them.
size_t TextLength(std::string_view item) {
  const char* data = item.data();
  size_t end = item.size();
  // For 100 bytes of padding, one block leaves 36, four words leave 4, and four single steps leave
  // 0.
  while (end >= 64) {
    const char* block = data + end - 64;
    uint64_t bits = 0;
    for (size_t at = 0; at < 64; at += 8) bits |= WordAt(block + at);
    // `end` stays above this block, and the two smaller steps find the text's last byte inside it.
    if ((bits & kNotPadding) != 0) break;
    end -= 64;
  }
  while (end >= 8 && (WordAt(data + end - 8) & kNotPadding) == 0) end -= 8;
  while (end > 0 && (data[end - 1] == ' ' || data[end - 1] == '\0')) --end;
  return end;
}

std::string GetText(ConstBytes record, const Field& field) { return TextOfItem(record, field, field.offset); }

void SetText(Bytes record, const Field& field, std::string_view value) {
  StoreTextItem(record, field, field.offset, value);
}

std::string GetTextAt(ConstBytes record, const Field& field, int index) {
  // Index 0 has to be caught before the subtraction below, which would otherwise wrap to a huge
  // unsigned item number.
  if (index < 1 || static_cast<uint32_t>(index) > field.count) return "";
  // Items lie back to back: with width 4, item 3 starts 8 bytes after field.offset.
  return TextOfItem(record, field, field.offset + field.width * static_cast<uint32_t>(index - 1));
}

void SetTextAt(Bytes record, const Field& field, int index, std::string_view value) {
  if (index < 1 || static_cast<uint32_t>(index) > field.count) return;
  StoreTextItem(record, field, field.offset + field.width * static_cast<uint32_t>(index - 1), value);
}

// The row's accepted range binds the setter alone; a value already in the record is given as it
// is, even outside that range.
int16_t GetInt16(ConstBytes record, const Field& field) {
  assert(field.kind == Kind::kInt16);
  return LoadI16(record.data() + field.offset);
}

void SetInt16(Bytes record, const Field& field, int16_t value) {
  assert(field.kind == Kind::kInt16);
  // A refused value is dropped without any sign to the caller, and the old bytes stay.
  if (Accepts(field, value)) StoreI16(record.data() + field.offset, value);
}

int32_t GetInt32(ConstBytes record, const Field& field) {
  assert(field.kind == Kind::kInt32);
  return LoadI32(record.data() + field.offset);
}

void SetInt32(Bytes record, const Field& field, int32_t value) {
  assert(field.kind == Kind::kInt32);
  if (Accepts(field, value)) StoreI32(record.data() + field.offset, value);
}

int GetFlag(ConstBytes record, FlagBit flag) {
  assert(flag.byte->kind == Kind::kFlagByte);
  return (record[flag.byte->offset] >> flag.bit) & 1;
}

void SetFlag(Bytes record, FlagBit flag, int value) {
  assert(flag.byte->kind == Kind::kFlagByte);
  uint8_t& byte = record[flag.byte->offset];
  const uint8_t mask = static_cast<uint8_t>(1u << flag.bit);
  // For bit 1 the mask is 0x02: 0xF2 becomes 0xF0 for value 0, and 0xF0 becomes 0xF2 for value 1.
  // Another value matches neither line.
  if (value == 0) byte = static_cast<uint8_t>(byte & ~mask);
  if (value == 1) byte = static_cast<uint8_t>(byte | mask);
}

int GetMember(ConstBytes record, const Field& field, int member) {
  assert(field.kind == Kind::kMembership);
  // Member 0 would make the shift count below negative, which is undefined.
  if (member < 1 || member > 16) return 0;
  return (LoadU16(record.data() + field.offset) >> (member - 1)) & 1;
}

void SetMember(Bytes record, const Field& field, int member, int value) {
  assert(field.kind == Kind::kMembership);
  if (member < 1 || member > 16) return;
  uint16_t map = LoadU16(record.data() + field.offset);
  const uint16_t mask = static_cast<uint16_t>(1u << (member - 1));
  if (value == 0) map = static_cast<uint16_t>(map & ~mask);
  if (value == 1) map = static_cast<uint16_t>(map | mask);
  // Runs for an ignored value too; the map is then unchanged and the same bytes go back.
  StoreU16(record.data() + field.offset, map);
}

// The handle's type picks the overload, and with it the encoding; the handle then converts to its
// plain row for the call.
std::string Get(ConstBytes record, TextField field) { return GetText(record, field); }
void Set(Bytes record, TextField field, std::string_view value) { SetText(record, field, value); }
std::string Get(ConstBytes record, TextListField field, int index) { return GetTextAt(record, field, index); }
void Set(Bytes record, TextListField field, int index, std::string_view value) {
  SetTextAt(record, field, index, value);
}
int16_t Get(ConstBytes record, Int16Field field) { return GetInt16(record, field); }
void Set(Bytes record, Int16Field field, int16_t value) { SetInt16(record, field, value); }
int32_t Get(ConstBytes record, Int32Field field) { return GetInt32(record, field); }
void Set(Bytes record, Int32Field field, int32_t value) { SetInt32(record, field, value); }
int Get(ConstBytes record, FlagBit flag) { return GetFlag(record, flag); }
void Set(Bytes record, FlagBit flag, int value) { SetFlag(record, flag, value); }
int Get(ConstBytes record, MembershipField field, int member) { return GetMember(record, field, member); }
void Set(Bytes record, MembershipField field, int member, int value) { SetMember(record, field, member, value); }

// `record` must reach the end of the last row. Bytes that no row covers keep their value, so a
// full reset relies on a table that passes TilesRecord.
void SetEmpty(Bytes record, std::span<const Field> layout) {
  for (const Field& field : layout) {
    for (uint32_t item = 0; item < field.count; ++item) {
      uint8_t* begin = record.data() + field.offset + field.width * item;
      // Each item of a family gets its own NUL: two items of width 3 become NUL, space, space,
      // NUL, space, space.
      if (field.empty == Empty::kNulThenSpaces) {
        begin[0] = 0;
        std::fill(begin + 1, begin + field.width, uint8_t{' '});
      } else {
        std::fill(begin, begin + field.width, uint8_t{0});
      }
    }
  }
}

// Works in whole numbers, comparing twice the remainder with the denominator, so no half is lost
// to floating point. 14 / 5 is 2 rest 4, and 8 is above 5, which gives 3.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  assert(numerator >= 0 && denominator > 0);
  const int64_t quotient = numerator / denominator;
  // The remainder is below the denominator, so doubling it fits for denominators up to 2^62.
  const int64_t twice_rest = 2 * (numerator % denominator);
  if (twice_rest > denominator) return quotient + 1;
  // An exact half adds one to an odd quotient only: 7 / 2 goes from 3 to 4, while 5 / 2 stays 2.
  if (twice_rest == denominator) return quotient + (quotient & 1);
  return quotient;
}

}  // namespace boarddata
