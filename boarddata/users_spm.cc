// The private conference access unit and its entry layout.
#include "boarddata/users_spm.h"

#include "boarddata/access_matrix.h"
#include "boarddata/board_files.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kUsersSpmFile;
constexpr int64_t kEntrySize = 13;

using K = Kind;
using E = Empty;
//                        name     offset width kind           empty
constexpr Field kLong1     {"Long1",    0,    4, K::kInt32,    E::kZero};
constexpr Field kLong2     {"Long2",    4,    4, K::kInt32,    E::kZero};
constexpr Field kInt1      {"Int1",     8,    2, K::kInt16,    E::kZero};
constexpr Field kInt2 = Field{"Int2",  10,    2, K::kInt16,    E::kZero}.Accepting(0, 1);
constexpr Field kFlags = Field{"Flags", 12,   1, K::kFlagByte, E::kZero}.WithBits({"Access", "Flag1"});

constexpr Field kLayout[] = {kLong1, kLong2, kInt1, kInt2, kFlags};
static_assert(TilesRecord(kLayout, kEntrySize));

constexpr FlagBit kAccess{&kFlags, kFlags.BitOf("Access")};
constexpr FlagBit kFlag1{&kFlags, kFlags.BitOf("Flag1")};

AccessMatrix unit(kFile, "UsersSpm", kMConfFile, kMConfRecordLength, kLayout, kEntrySize);

Bytes Entry() { return unit.buffer(); }

}  // namespace

UnitView UsersSpmView() { return {&kFile, unit.layout(), unit.buffer()}; }
MatrixShape UsersSpmShape() { return unit.Shape(); }

void UsersSpmOpen() { unit.Open(); }
void UsersSpmClose() { unit.Close(); }
void UsersSpmRead(uint16_t u, int16_t c) { unit.Read(u, c); }
void UsersSpmWrite(uint16_t u, int16_t c) { unit.Write(u, c); }
void UsersSpmOpenRead(uint16_t u, int16_t c) { unit.OpenRead(u, c); }
void UsersSpmOpenWrite(uint16_t u, int16_t c) { unit.OpenWrite(u, c); }
void UsersSpmReadOnce(uint16_t u, int16_t c) { unit.ReadOnce(u, c); }
void UsersSpmWriteOnce(uint16_t u, int16_t c) { unit.WriteOnce(u, c); }
int16_t UsersSpmEntriesPerUser() { return unit.EntriesPerUser(); }
void UsersSpmClearUser(uint16_t u) { unit.ClearUser(u); }

int32_t UsersSpmGetLong1() { return GetInt32(Entry(), kLong1); }
void UsersSpmSetLong1(int32_t v) { SetInt32(Entry(), kLong1, v); }
int32_t UsersSpmGetLong2() { return GetInt32(Entry(), kLong2); }
void UsersSpmSetLong2(int32_t v) { SetInt32(Entry(), kLong2, v); }
int16_t UsersSpmGetInt1() { return GetInt16(Entry(), kInt1); }
void UsersSpmSetInt1(int16_t v) { SetInt16(Entry(), kInt1, v); }
int16_t UsersSpmGetInt2() { return GetInt16(Entry(), kInt2); }
void UsersSpmSetInt2(int16_t v) { SetInt16(Entry(), kInt2, v); }
int UsersSpmGetAccess() { return GetFlag(Entry(), kAccess); }
void UsersSpmSetAccess(int v) { SetFlag(Entry(), kAccess, v); }
int UsersSpmGetFlag1() { return GetFlag(Entry(), kFlag1); }
void UsersSpmSetFlag1(int v) { SetFlag(Entry(), kFlag1, v); }

}  // namespace boarddata
