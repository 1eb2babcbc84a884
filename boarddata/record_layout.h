// Record layouts and the field encodings of the board's files, in one place.
//
// Each file unit states its record layout once, as a table of Field rows
// (offset, width, kind, empty value), and its named getters and setters are
// one call each into the functions below, which hold every encoding rule:
//   text of width W: at most W - 1 characters, one NUL, spaces to the end;
//     read back with trailing spaces and NULs and then leading spaces removed;
//   int16 and int32: little-endian two's complement, copied as they are,
//     unless the row limits what the setter accepts;
//   flag: one bit of a flag byte; setters take only 0 and 1;
//   membership map: 16 bits, member i is bit i - 1 of the little-endian value.
// Every setter changes only its own bytes (a flag only its own bit), so a
// record read and written back keeps every other byte as the board wrote it.
#ifndef BOARDDATA_RECORD_LAYOUT_H_
#define BOARDDATA_RECORD_LAYOUT_H_

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace boarddata {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

enum class Kind : uint8_t {
  kText,  // text with NUL and space padding
  kInt16,
  kInt32,
  kFlagByte,    // a byte of named flag bits
  kMembership,  // 16-bit membership map, members 1 to 16
  kBytes,       // raw bytes without accessor
};

enum class Empty : uint8_t {
  kNulThenSpaces,  // one NUL, then spaces to the end of the item
  kZero,           // all zero bytes
};

struct Field {
  std::string_view name;
  uint32_t offset;
  uint32_t width;  // bytes of one item
  Kind kind;
  Empty empty;
  uint32_t count = 1;                                 // items of an indexed text family, one after the other
  int32_t min = std::numeric_limits<int32_t>::min();  // values the setter stores
  int32_t max = std::numeric_limits<int32_t>::max();
  std::array<std::string_view, 8> bits = {};  // flag names by bit; "" has no accessor
  bool has_accessor = true;

  constexpr Field Repeated(uint32_t items) const {
    Field f = *this;
    f.count = items;
    return f;
  }
  constexpr Field Accepting(int32_t lowest, int32_t highest) const {
    Field f = *this;
    f.min = lowest;
    f.max = highest;
    return f;
  }
  constexpr Field WithBits(std::array<std::string_view, 8> names) const {
    Field f = *this;
    f.bits = names;
    return f;
  }
  constexpr Field WithoutAccessor() const {
    Field f = *this;
    f.has_accessor = false;
    return f;
  }
  constexpr uint32_t end() const { return offset + width * count; }

  // The bit number of a named flag; a name the row lacks does not compile.
  consteval int BitOf(std::string_view flag) const {
    for (size_t bit = 0; bit < bits.size(); ++bit) {
      if (bits[bit] == flag) return static_cast<int>(bit);
    }
    throw "no such flag in this flag byte";
  }
};

// One named flag: a bit of a flag-byte row.
struct FlagBit {
  const Field* byte;
  int bit;
};

// A row with its kind in its type: the named getters and setters of the units
// take these handles, so that reading an int16 field as text, or setting a
// text field from a number, does not compile. Each converts to its plain row
// for the layout tables and the generic field texts.
template <Kind K, bool kIndexed = false>
struct TypedField {
  Field row;

  constexpr operator const Field&() const { return row; }  // NOLINT: a row is its handle
  constexpr TypedField Accepting(int32_t lowest, int32_t highest) const { return {row.Accepting(lowest, highest)}; }
  constexpr TypedField WithoutAccessor() const { return {row.WithoutAccessor()}; }
  // One named bit of a flag byte; a name the row lacks does not compile.
  consteval FlagBit Bit(std::string_view flag) const requires(K == Kind::kFlagByte) {
    return FlagBit{&row, row.BitOf(flag)};
  }
};

using TextField = TypedField<Kind::kText>;
using TextListField = TypedField<Kind::kText, true>;
using Int16Field = TypedField<Kind::kInt16>;
using Int32Field = TypedField<Kind::kInt32>;
using FlagByteField = TypedField<Kind::kFlagByte>;
using MembershipField = TypedField<Kind::kMembership>;
using BytesField = TypedField<Kind::kBytes>;

// The rows of the layout tables, one helper per kind.
consteval TextField Text(std::string_view name, uint32_t offset, uint32_t width) {
  return {Field{name, offset, width, Kind::kText, Empty::kNulThenSpaces}};
}
consteval TextListField TextList(std::string_view name, uint32_t offset, uint32_t width, uint32_t items) {
  return {Field{name, offset, width, Kind::kText, Empty::kNulThenSpaces}.Repeated(items)};
}
consteval Int16Field Int16(std::string_view name, uint32_t offset) {
  return {Field{name, offset, 2, Kind::kInt16, Empty::kZero}};
}
consteval Int32Field Int32(std::string_view name, uint32_t offset) {
  return {Field{name, offset, 4, Kind::kInt32, Empty::kZero}};
}
consteval FlagByteField FlagByte(std::string_view name, uint32_t offset, std::array<std::string_view, 8> bits) {
  return {Field{name, offset, 1, Kind::kFlagByte, Empty::kZero}.WithBits(bits)};
}
consteval MembershipField Membership(std::string_view name, uint32_t offset) {
  return {Field{name, offset, 2, Kind::kMembership, Empty::kZero}};
}
// Bytes the library carries along and never interprets.
consteval BytesField Spare(std::string_view name, uint32_t offset, uint32_t width) {
  return {Field{name, offset, width, Kind::kBytes, Empty::kZero}.WithoutAccessor()};
}
// Text without accessor, kept and only ever set empty by InitRecord.
consteval TextField Filler(std::string_view name, uint32_t offset, uint32_t width) {
  return {Field{name, offset, width, Kind::kText, Empty::kNulThenSpaces}.WithoutAccessor()};
}

// True when the rows follow each other without gap or overlap from offset 0
// to `length`; every unit checks its table with it at compile time.
constexpr bool TilesRecord(std::span<const Field> layout, uint32_t length) {
  uint32_t next = 0;
  for (const Field& field : layout) {
    if (field.offset != next || field.width == 0 || field.count == 0) return false;
    next = field.end();
  }
  return next == length;
}

// The length of a text item without its trailing spaces and NULs: the end
// of the text the getters give (before leading spaces are removed).
size_t TextLength(std::string_view item);

// Text fields; the indexed forms take item 1 to `count` and give "" or change
// nothing for any other index.
std::string GetText(ConstBytes record, const Field& field);
void SetText(Bytes record, const Field& field, std::string_view value);
std::string GetTextAt(ConstBytes record, const Field& field, int index);
void SetTextAt(Bytes record, const Field& field, int index, std::string_view value);

// Integer fields; a value outside the row's accepted range leaves the field.
int16_t GetInt16(ConstBytes record, const Field& field);
void SetInt16(Bytes record, const Field& field, int16_t value);
int32_t GetInt32(ConstBytes record, const Field& field);
void SetInt32(Bytes record, const Field& field, int32_t value);

// Flags: 1 or 0; the setter clears for 0, sets for 1 and ignores anything else.
int GetFlag(ConstBytes record, FlagBit flag);
void SetFlag(Bytes record, FlagBit flag, int value);

// Membership maps: member 1 to 16 as 1 or 0 (0 outside); the setter follows
// the flag rule and changes nothing for a member outside 1 to 16.
int GetMember(ConstBytes record, const Field& field, int member);
void SetMember(Bytes record, const Field& field, int member, int value);

// The accessors over typed handles; each named getter and setter of a unit is
// one of these calls.
std::string Get(ConstBytes record, TextField field);
void Set(Bytes record, TextField field, std::string_view value);
std::string Get(ConstBytes record, TextListField field, int index);
void Set(Bytes record, TextListField field, int index, std::string_view value);
int16_t Get(ConstBytes record, Int16Field field);
void Set(Bytes record, Int16Field field, int16_t value);
int32_t Get(ConstBytes record, Int32Field field);
void Set(Bytes record, Int32Field field, int32_t value);
int Get(ConstBytes record, FlagBit flag);
void Set(Bytes record, FlagBit flag, int value);
int Get(ConstBytes record, MembershipField field, int member);
void Set(Bytes record, MembershipField field, int member, int value);

// Writes the empty value of every row of `layout` into `record`.
void SetEmpty(Bytes record, std::span<const Field> layout);

// Rounds numerator / denominator to the nearest whole number, exact halves to
// the even one. Both are non-negative and the denominator is above 0.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator);

}  // namespace boarddata

#endif  // BOARDDATA_RECORD_LAYOUT_H_
