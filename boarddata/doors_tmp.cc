// The node hand-off unit and its record layout.
#include "boarddata/doors_tmp.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Holds one 42-byte record in the buffer of a single static unit and offers it as free functions.
// The open and read functions bring the record from the file into that buffer, the getters and
// setters work on the buffer alone, and the write functions send the whole record back. A change
// therefore reaches the file only through a later write. Functions that open the file return 0
// when it does not exist and 1 when their work is done.
constexpr const BoardFile& kFile = kDoorsTmpFile;
constexpr int32_t kRecordLength = kDoorsTmpRecordLength;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kInt1 = Int16("Int1", 0);
constexpr auto kCurrentFileArea = Int16("CurrentFileArea", 2);
constexpr auto kCurrentConference = Int16("CurrentConference", 4);
constexpr auto kInt2 = Int16("Int2", 6);
constexpr auto kInt3 = Int16("Int3", 8);
constexpr auto kInt4 = Int16("Int4", 10);
constexpr auto kInt5 = Int16("Int5", 12);
constexpr auto kInt6 = Int16("Int6", 14);
constexpr auto kUserRecord = Int32("UserRecord", 16);
// The field starts at 16 and takes 4 bytes, so its end is 20. The build stops if the header's
// constant and this layout drift apart.
static_assert(Field(kUserRecord).end() == kDoorsTmpUserRecordEnd);
constexpr auto kLong1 = Int32("Long1", 20);
constexpr auto kLong2 = Int32("Long2", 24);
constexpr auto kLong3 = Int32("Long3", 28);
constexpr auto kFlagsLow =
    FlagByte("Flags0-7", 32, {"Flag0", "Flag1", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr auto kFlagsHigh = FlagByte("Flags8-10", 33, {"Flag8", "Flag9", "Flag10"});
// Bytes 34 to 41, which bring the record to its 42 bytes. They have no getter or setter here but
// travel with each whole-record transfer.
constexpr auto kSpare = Spare("Spare", 34, 8);

constexpr Field kLayout[] = {
    kInt1,  kCurrentFileArea, kCurrentConference, kInt2,      kInt3, kInt4, kInt5, kInt6, kUserRecord, kLong1,
    kLong2, kLong3,           kFlagsLow,          kFlagsHigh, kSpare};
// Eight 16-bit fields fill bytes 0 to 15, four 32-bit fields 16 to 31, the flag bytes 32 and 33,
// and the spare bytes the rest. A field moved or resized must keep this run unbroken.
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kFlag0 = kFlagsLow.Bit("Flag0");
constexpr FlagBit kFlag1 = kFlagsLow.Bit("Flag1");
constexpr FlagBit kFlag2 = kFlagsLow.Bit("Flag2");
constexpr FlagBit kFlag3 = kFlagsLow.Bit("Flag3");
constexpr FlagBit kFlag4 = kFlagsLow.Bit("Flag4");
constexpr FlagBit kFlag5 = kFlagsLow.Bit("Flag5");
constexpr FlagBit kFlag6 = kFlagsLow.Bit("Flag6");
constexpr FlagBit kFlag7 = kFlagsLow.Bit("Flag7");
// The flags cross into the second byte here: Flag0 to Flag7 live in byte 32, Flag8 to Flag10 in
// byte 33.
constexpr FlagBit kFlag8 = kFlagsHigh.Bit("Flag8");
constexpr FlagBit kFlag9 = kFlagsHigh.Bit("Flag9");
constexpr FlagBit kFlag10 = kFlagsHigh.Bit("Flag10");

// A unit with a single record and no record numbers; every transfer is the
// whole record at offset 0.
class HandOffUnit : public FileUnit {
 public:
  HandOffUnit() : FileUnit(kFile, "DoorsTmp", kRecordLength, kLayout) {}

  // A missing file gives 0, but an entry that exists and cannot be opened throws BoardFileError.
  int16_t Open(std::string_view verb) { return file().OpenIfExists(op(verb)) ? 1 : 0; }
  void Close(std::string_view verb) { file().Close(op(verb)); }
  void Read(std::string_view verb) { ReadBuffer(op(verb), 0); }
  void Write(std::string_view verb) { WriteBuffer(op(verb), 0); }
  // The file is closed even when the write fails, so the record's lock is let go before the error
  // reaches the caller.
  void WriteAndClose(std::string_view verb) { WriteBufferAndClose(op(verb), 0); }
  // The range covers all 42 bytes from offset 0, so two lockers of this file meet on the same
  // range. The lock lasts until the file is closed.
  void Lock(std::string_view verb, LockKind kind) { file().HoldLock(op(verb), 0, kRecordLength, kind, "the record"); }
  bool is_open() { return file().is_open(); }
};

// The one instance behind all the functions below: they share its open file and its buffer. The
// buffer keeps its contents after a close.
HandOffUnit unit;

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView DoorsTmpView() { return {&kFile, kLayout, unit.buffer()}; }

int16_t DoorsTmpOpen() { return unit.Open("Open"); }
void DoorsTmpClose() { unit.Close("Close"); }
void DoorsTmpRead() { unit.Read("Read"); }
void DoorsTmpWrite() { unit.Write("Write"); }

// Locks before reading, so the record cannot be changed by another exclusive locker between this
// read and the write that follows. File and lock stay held on return; DoorsTmpWriteClose or
// DoorsTmpClose ends them.
int16_t DoorsTmpOpenRead() {
  if (unit.Open("OpenRead") == 0) return 0;
  unit.Lock("OpenRead", LockKind::kExclusive);
  unit.Read("OpenRead");
  return 1;
}

// The shared lock lets other shared holders read at the same time but conflicts with the exclusive
// lock of DoorsTmpOpenRead.
int16_t DoorsTmpOpenReadShared() {
  if (unit.Open("OpenReadShared") == 0) return 0;
  unit.Lock("OpenReadShared", LockKind::kShared);
  unit.Read("OpenReadShared");
  return 1;
}

void DoorsTmpWriteClose() {
  // Lets a caller whose open returned 0 finish in the same way as one whose open succeeded.
  // DoorsTmpWrite, by contrast, throws when nothing is open.
  if (!unit.is_open()) return;
  unit.WriteAndClose("WriteClose");
}

int16_t DoorsTmpReadOnce() {
  if (unit.Open("ReadOnce") == 0) return 0;
  unit.Read("ReadOnce");
  unit.Close("ReadOnce");
  return 1;
}

// Writes all 42 bytes from the buffer, not just the changed fields, so read the record first if
// the other fields are to be kept.
int16_t DoorsTmpWriteOnce() {
  if (unit.Open("WriteOnce") == 0) return 0;
  unit.Write("WriteOnce");
  unit.Close("WriteOnce");
  return 1;
}

// Counts only bytes that came from the file: 20 for a 20-byte file, 42 for a 100-byte one.
int32_t DoorsTmpBytesRead() { return static_cast<int32_t>(unit.seen_end()); }

int16_t DoorsTmpGetInt1() { return Get(Rec(), kInt1); }
void DoorsTmpSetInt1(int16_t v) { Set(Rec(), kInt1, v); }
int16_t DoorsTmpGetFileArea() { return Get(Rec(), kCurrentFileArea); }
void DoorsTmpSetFileArea(int16_t v) { Set(Rec(), kCurrentFileArea, v); }
int16_t DoorsTmpGetConference() { return Get(Rec(), kCurrentConference); }
void DoorsTmpSetConference(int16_t v) { Set(Rec(), kCurrentConference, v); }
int16_t DoorsTmpGetInt2() { return Get(Rec(), kInt2); }
void DoorsTmpSetInt2(int16_t v) { Set(Rec(), kInt2, v); }
int16_t DoorsTmpGetInt3() { return Get(Rec(), kInt3); }
void DoorsTmpSetInt3(int16_t v) { Set(Rec(), kInt3, v); }
int16_t DoorsTmpGetInt4() { return Get(Rec(), kInt4); }
void DoorsTmpSetInt4(int16_t v) { Set(Rec(), kInt4, v); }
int16_t DoorsTmpGetInt5() { return Get(Rec(), kInt5); }
void DoorsTmpSetInt5(int16_t v) { Set(Rec(), kInt5, v); }
int16_t DoorsTmpGetInt6() { return Get(Rec(), kInt6); }
void DoorsTmpSetInt6(int16_t v) { Set(Rec(), kInt6, v); }
int32_t DoorsTmpGetUserRecord() { return Get(Rec(), kUserRecord); }
void DoorsTmpSetUserRecord(int32_t v) { Set(Rec(), kUserRecord, v); }
int32_t DoorsTmpGetLong1() { return Get(Rec(), kLong1); }
void DoorsTmpSetLong1(int32_t v) { Set(Rec(), kLong1, v); }
int32_t DoorsTmpGetLong2() { return Get(Rec(), kLong2); }
void DoorsTmpSetLong2(int32_t v) { Set(Rec(), kLong2, v); }
int32_t DoorsTmpGetLong3() { return Get(Rec(), kLong3); }
void DoorsTmpSetLong3(int32_t v) { Set(Rec(), kLong3, v); }
int DoorsTmpGetFlag0() { return Get(Rec(), kFlag0); }
// Any nonzero value sets the bit, so 2 and -1 both read back as 1.
void DoorsTmpSetFlag0(int v) { Set(Rec(), kFlag0, v); }
int DoorsTmpGetFlag1() { return Get(Rec(), kFlag1); }
void DoorsTmpSetFlag1(int v) { Set(Rec(), kFlag1, v); }
int DoorsTmpGetFlag2() { return Get(Rec(), kFlag2); }
void DoorsTmpSetFlag2(int v) { Set(Rec(), kFlag2, v); }
int DoorsTmpGetFlag3() { return Get(Rec(), kFlag3); }
void DoorsTmpSetFlag3(int v) { Set(Rec(), kFlag3, v); }
int DoorsTmpGetFlag4() { return Get(Rec(), kFlag4); }
void DoorsTmpSetFlag4(int v) { Set(Rec(), kFlag4, v); }
int DoorsTmpGetFlag5() { return Get(Rec(), kFlag5); }
void DoorsTmpSetFlag5(int v) { Set(Rec(), kFlag5, v); }
int DoorsTmpGetFlag6() { return Get(Rec(), kFlag6); }
void DoorsTmpSetFlag6(int v) { Set(Rec(), kFlag6, v); }
int DoorsTmpGetFlag7() { return Get(Rec(), kFlag7); }
void DoorsTmpSetFlag7(int v) { Set(Rec(), kFlag7, v); }
int DoorsTmpGetFlag8() { return Get(Rec(), kFlag8); }
void DoorsTmpSetFlag8(int v) { Set(Rec(), kFlag8, v); }
int DoorsTmpGetFlag9() { return Get(Rec(), kFlag9); }
void DoorsTmpSetFlag9(int v) { Set(Rec(), kFlag9, v); }
int DoorsTmpGetFlag10() { return Get(Rec(), kFlag10); }
void DoorsTmpSetFlag10(int v) { Set(Rec(), kFlag10, v); }

}  // namespace boarddata
