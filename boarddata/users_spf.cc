// The private file-area access unit and its entry layout.
#include "boarddata/users_spf.h"

#include "boarddata/access_matrix.h"
#include "boarddata/board_files.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kUsersSpfFile;
constexpr int64_t kEntrySize = 1;

//                             name   offset width kind             empty
constexpr Field kEntry = Field{"Entry",    0,    1, Kind::kFlagByte, Empty::kZero}
                             .WithBits({"Access"});

constexpr Field kLayout[] = {kEntry};
static_assert(TilesRecord(kLayout, kEntrySize));

constexpr FlagBit kAccess{&kEntry, kEntry.BitOf("Access")};

AccessMatrix unit(kFile, "UsersSpf", kFAreaFile, kFAreaRecordLength, kLayout, kEntrySize);

}  // namespace

UnitView UsersSpfView() { return {&kFile, unit.layout(), unit.buffer()}; }
MatrixShape UsersSpfShape() { return unit.Shape(); }

void UsersSpfOpen() { unit.Open(); }
void UsersSpfClose() { unit.Close(); }
void UsersSpfRead(uint16_t u, int16_t a) { unit.Read(u, a); }
void UsersSpfWrite(uint16_t u, int16_t a) { unit.Write(u, a); }
void UsersSpfOpenRead(uint16_t u, int16_t a) { unit.OpenRead(u, a); }
void UsersSpfOpenWrite(uint16_t u, int16_t a) { unit.OpenWrite(u, a); }
void UsersSpfReadOnce(uint16_t u, int16_t a) { unit.ReadOnce(u, a); }
void UsersSpfWriteOnce(uint16_t u, int16_t a) { unit.WriteOnce(u, a); }
int16_t UsersSpfEntriesPerUser() { return unit.EntriesPerUser(); }
void UsersSpfClearUser(uint16_t u) { unit.ClearUser(u); }

int UsersSpfGetAccess() { return GetFlag(unit.buffer(), kAccess); }
void UsersSpfSetAccess(int v) { SetFlag(unit.buffer(), kAccess, v); }

}  // namespace boarddata
