// The node hand-off unit and its record layout.
#include "boarddata/doors_tmp.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kDoorsTmpFile;
constexpr int32_t kRecordLength = kDoorsTmpRecordLength;

using K = Kind;
using E = Empty;
//                                  name                offset width kind           empty
constexpr Field kInt1              {"Int1",                  0,    2, K::kInt16,    E::kZero};
constexpr Field kCurrentFileArea   {"CurrentFileArea",       2,    2, K::kInt16,    E::kZero};
constexpr Field kCurrentConference {"CurrentConference",     4,    2, K::kInt16,    E::kZero};
constexpr Field kInt2              {"Int2",                  6,    2, K::kInt16,    E::kZero};
constexpr Field kInt3              {"Int3",                  8,    2, K::kInt16,    E::kZero};
constexpr Field kInt4              {"Int4",                 10,    2, K::kInt16,    E::kZero};
constexpr Field kInt5              {"Int5",                 12,    2, K::kInt16,    E::kZero};
constexpr Field kInt6              {"Int6",                 14,    2, K::kInt16,    E::kZero};
constexpr Field kUserRecord        {"UserRecord",           16,    4, K::kInt32,    E::kZero};
constexpr Field kLong1             {"Long1",                20,    4, K::kInt32,    E::kZero};
constexpr Field kLong2             {"Long2",                24,    4, K::kInt32,    E::kZero};
constexpr Field kLong3             {"Long3",                28,    4, K::kInt32,    E::kZero};
constexpr Field kFlagsLow    = Field{"Flags0-7",            32,    1, K::kFlagByte, E::kZero}
    .WithBits({"Flag0", "Flag1", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr Field kFlagsHigh   = Field{"Flags8-10",           33,    1, K::kFlagByte, E::kZero}
    .WithBits({"Flag8", "Flag9", "Flag10"});
constexpr Field kSpare       = Field{"Spare",               34,    8, K::kBytes,    E::kZero}
    .WithoutAccessor();

constexpr Field kLayout[] = {kInt1, kCurrentFileArea, kCurrentConference, kInt2, kInt3,
                             kInt4, kInt5, kInt6, kUserRecord, kLong1, kLong2, kLong3,
                             kFlagsLow, kFlagsHigh, kSpare};
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kFlag0{&kFlagsLow, kFlagsLow.BitOf("Flag0")};
constexpr FlagBit kFlag1{&kFlagsLow, kFlagsLow.BitOf("Flag1")};
constexpr FlagBit kFlag2{&kFlagsLow, kFlagsLow.BitOf("Flag2")};
constexpr FlagBit kFlag3{&kFlagsLow, kFlagsLow.BitOf("Flag3")};
constexpr FlagBit kFlag4{&kFlagsLow, kFlagsLow.BitOf("Flag4")};
constexpr FlagBit kFlag5{&kFlagsLow, kFlagsLow.BitOf("Flag5")};
constexpr FlagBit kFlag6{&kFlagsLow, kFlagsLow.BitOf("Flag6")};
constexpr FlagBit kFlag7{&kFlagsLow, kFlagsLow.BitOf("Flag7")};
constexpr FlagBit kFlag8{&kFlagsHigh, kFlagsHigh.BitOf("Flag8")};
constexpr FlagBit kFlag9{&kFlagsHigh, kFlagsHigh.BitOf("Flag9")};
constexpr FlagBit kFlag10{&kFlagsHigh, kFlagsHigh.BitOf("Flag10")};

// A unit with a single record and no record numbers; every transfer is the
// whole record at offset 0.
class HandOffUnit : public FileUnit {
 public:
  HandOffUnit() : FileUnit(kFile, "DoorsTmp", kRecordLength) {}

  int16_t Open(std::string_view verb) { return file().OpenIfExists(op(verb)) ? 1 : 0; }
  void Close(std::string_view verb) { file().Close(op(verb)); }
  void Read(std::string_view verb) { file().Read(op(verb), 0, buffer()); }
  void Write(std::string_view verb) { file().Write(op(verb), 0, buffer()); }
  void Lock() { file().HoldLock(0, kRecordLength); }
  bool is_open() { return file().is_open(); }
};

HandOffUnit unit;

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView DoorsTmpView() { return {&kFile, kLayout, unit.buffer()}; }

int16_t DoorsTmpOpen() { return unit.Open("Open"); }
void DoorsTmpClose() { unit.Close("Close"); }
void DoorsTmpRead() { unit.Read("Read"); }
void DoorsTmpWrite() { unit.Write("Write"); }

int16_t DoorsTmpOpenRead() {
  if (unit.Open("OpenRead") == 0) return 0;
  unit.Lock();
  unit.Read("OpenRead");
  return 1;
}

void DoorsTmpWriteClose() {
  if (!unit.is_open()) return;
  unit.Write("WriteClose");
  unit.Close("WriteClose");
}

int16_t DoorsTmpReadOnce() {
  if (unit.Open("ReadOnce") == 0) return 0;
  unit.Read("ReadOnce");
  unit.Close("ReadOnce");
  return 1;
}

int16_t DoorsTmpWriteOnce() {
  if (unit.Open("WriteOnce") == 0) return 0;
  unit.Write("WriteOnce");
  unit.Close("WriteOnce");
  return 1;
}

int16_t DoorsTmpGetInt1() { return GetInt16(Rec(), kInt1); }
void DoorsTmpSetInt1(int16_t v) { SetInt16(Rec(), kInt1, v); }
int16_t DoorsTmpGetFileArea() { return GetInt16(Rec(), kCurrentFileArea); }
void DoorsTmpSetFileArea(int16_t v) { SetInt16(Rec(), kCurrentFileArea, v); }
int16_t DoorsTmpGetConference() { return GetInt16(Rec(), kCurrentConference); }
void DoorsTmpSetConference(int16_t v) { SetInt16(Rec(), kCurrentConference, v); }
int16_t DoorsTmpGetInt2() { return GetInt16(Rec(), kInt2); }
void DoorsTmpSetInt2(int16_t v) { SetInt16(Rec(), kInt2, v); }
int16_t DoorsTmpGetInt3() { return GetInt16(Rec(), kInt3); }
void DoorsTmpSetInt3(int16_t v) { SetInt16(Rec(), kInt3, v); }
int16_t DoorsTmpGetInt4() { return GetInt16(Rec(), kInt4); }
void DoorsTmpSetInt4(int16_t v) { SetInt16(Rec(), kInt4, v); }
int16_t DoorsTmpGetInt5() { return GetInt16(Rec(), kInt5); }
void DoorsTmpSetInt5(int16_t v) { SetInt16(Rec(), kInt5, v); }
int16_t DoorsTmpGetInt6() { return GetInt16(Rec(), kInt6); }
void DoorsTmpSetInt6(int16_t v) { SetInt16(Rec(), kInt6, v); }
int32_t DoorsTmpGetUserRecord() { return GetInt32(Rec(), kUserRecord); }
void DoorsTmpSetUserRecord(int32_t v) { SetInt32(Rec(), kUserRecord, v); }
int32_t DoorsTmpGetLong1() { return GetInt32(Rec(), kLong1); }
void DoorsTmpSetLong1(int32_t v) { SetInt32(Rec(), kLong1, v); }
int32_t DoorsTmpGetLong2() { return GetInt32(Rec(), kLong2); }
void DoorsTmpSetLong2(int32_t v) { SetInt32(Rec(), kLong2, v); }
int32_t DoorsTmpGetLong3() { return GetInt32(Rec(), kLong3); }
void DoorsTmpSetLong3(int32_t v) { SetInt32(Rec(), kLong3, v); }
int DoorsTmpGetFlag0() { return GetFlag(Rec(), kFlag0); }
void DoorsTmpSetFlag0(int v) { SetFlag(Rec(), kFlag0, v); }
int DoorsTmpGetFlag1() { return GetFlag(Rec(), kFlag1); }
void DoorsTmpSetFlag1(int v) { SetFlag(Rec(), kFlag1, v); }
int DoorsTmpGetFlag2() { return GetFlag(Rec(), kFlag2); }
void DoorsTmpSetFlag2(int v) { SetFlag(Rec(), kFlag2, v); }
int DoorsTmpGetFlag3() { return GetFlag(Rec(), kFlag3); }
void DoorsTmpSetFlag3(int v) { SetFlag(Rec(), kFlag3, v); }
int DoorsTmpGetFlag4() { return GetFlag(Rec(), kFlag4); }
void DoorsTmpSetFlag4(int v) { SetFlag(Rec(), kFlag4, v); }
int DoorsTmpGetFlag5() { return GetFlag(Rec(), kFlag5); }
void DoorsTmpSetFlag5(int v) { SetFlag(Rec(), kFlag5, v); }
int DoorsTmpGetFlag6() { return GetFlag(Rec(), kFlag6); }
void DoorsTmpSetFlag6(int v) { SetFlag(Rec(), kFlag6, v); }
int DoorsTmpGetFlag7() { return GetFlag(Rec(), kFlag7); }
void DoorsTmpSetFlag7(int v) { SetFlag(Rec(), kFlag7, v); }
int DoorsTmpGetFlag8() { return GetFlag(Rec(), kFlag8); }
void DoorsTmpSetFlag8(int v) { SetFlag(Rec(), kFlag8, v); }
int DoorsTmpGetFlag9() { return GetFlag(Rec(), kFlag9); }
void DoorsTmpSetFlag9(int v) { SetFlag(Rec(), kFlag9, v); }
int DoorsTmpGetFlag10() { return GetFlag(Rec(), kFlag10); }
void DoorsTmpSetFlag10(int v) { SetFlag(Rec(), kFlag10, v); }

}  // namespace boarddata
