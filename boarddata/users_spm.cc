// The private conference access unit and its entry layout.
#include "boarddata/users_spm.h"

#include "boarddata/access_matrix.h"
#include "boarddata/board_files.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Serves a matrix of 13-byte entries, one per user and conference, through a single AccessMatrix
// and its one buffer. Reads fill the buffer, the field accessors pick values out of it or change
// them there, and the write functions take it back to the file. Whoever reads a second entry loses
// sight of the first, so values needed later must be copied out.
constexpr const BoardFile& kFile = kUsersSpmFile;
constexpr int64_t kEntrySize = 13;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kLong1 = Int32("Long1", 0);
constexpr auto kLong2 = Int32("Long2", 4);
constexpr auto kInt1 = Int16("Int1", 8);
constexpr auto kInt2 = Int16("Int2", 10).Accepting(0, 1);
// Both flags live in the byte at offset 12, so writing the entry stores them together.
constexpr auto kFlags = FlagByte("Flags", 12, {"Access", "Flag1"});

constexpr Field kLayout[] = {kLong1, kLong2, kInt1, kInt2, kFlags};
// The widths add up without a gap: 4 + 4 + 2 + 2 + 1 = 13. Moving or widening a field means
// shifting the later offsets and kEntrySize too.
static_assert(TilesRecord(kLayout, kEntrySize));

constexpr FlagBit kAccess = kFlags.Bit("Access");
constexpr FlagBit kFlag1 = kFlags.Bit("Flag1");

AccessMatrix unit(kFile, "UsersSpm", kMConfFile, kMConfRecordLength, kLayout, kEntrySize);

// The accessors carry no user or conference number; they act on whichever entry was read last.
Bytes Entry() { return unit.buffer(); }

}  // namespace

UnitView UsersSpmView() { return {&kFile, unit.layout(), unit.buffer()}; }
MatrixShape UsersSpmShape() { return unit.Shape(); }

void UsersSpmOpen() { unit.Open(); }
void UsersSpmClose() { unit.Close(); }
void UsersSpmRead(uint16_t u, int16_t c) { unit.Read(u, c); }
int16_t UsersSpmWrite(uint16_t u, int16_t c) { return unit.Write(u, c) ? 1 : 0; }
void UsersSpmOpenRead(uint16_t u, int16_t c) { unit.OpenRead(u, c); }
void UsersSpmOpenReadShared(uint16_t u, int16_t c) { unit.OpenReadShared(u, c); }
int16_t UsersSpmOpenWrite(uint16_t u, int16_t c) { return unit.OpenWrite(u, c) ? 1 : 0; }
void UsersSpmReadOnce(uint16_t u, int16_t c) { unit.ReadOnce(u, c); }
void UsersSpmLookUp(uint16_t u, int16_t c, int64_t users_length, int64_t conferences_length) {
  unit.LookUp(u, c, users_length, conferences_length);
}
// The unit's bool becomes 1 or 0, the form the int16_t interface reports.
int16_t UsersSpmWriteOnce(uint16_t u, int16_t c) { return unit.WriteOnce(u, c) ? 1 : 0; }
int16_t UsersSpmEntriesPerUser() { return unit.EntriesPerUser(); }
void UsersSpmClearUser(uint16_t u) { unit.ClearUser(u); }

int32_t UsersSpmGetLong1() { return Get(Entry(), kLong1); }
void UsersSpmSetLong1(int32_t v) { Set(Entry(), kLong1, v); }
int32_t UsersSpmGetLong2() { return Get(Entry(), kLong2); }
void UsersSpmSetLong2(int32_t v) { Set(Entry(), kLong2, v); }
int16_t UsersSpmGetInt1() { return Get(Entry(), kInt1); }
void UsersSpmSetInt1(int16_t v) { Set(Entry(), kInt1, v); }
int16_t UsersSpmGetInt2() { return Get(Entry(), kInt2); }
void UsersSpmSetInt2(int16_t v) { Set(Entry(), kInt2, v); }
int UsersSpmGetAccess() { return Get(Entry(), kAccess); }
void UsersSpmSetAccess(int v) { Set(Entry(), kAccess, v); }
int UsersSpmGetFlag1() { return Get(Entry(), kFlag1); }
void UsersSpmSetFlag1(int v) { Set(Entry(), kFlag1, v); }

}  // namespace boarddata
