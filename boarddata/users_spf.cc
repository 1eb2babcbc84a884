// The private file-area access unit and its entry layout.
#include "boarddata/users_spf.h"

#include "boarddata/access_matrix.h"
#include "boarddata/board_files.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Keeps one AccessMatrix for the whole program and exposes it as free functions. A read or look-up
// leaves its entry in the unit's single buffer, and the Get and Set functions work on that buffer
// alone. Changing an entry therefore means reading it, setting the bit and then writing it back
// with the same user and area.
constexpr const BoardFile& kFile = kUsersSpfFile;
constexpr int64_t kEntrySize = 1;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kEntry = FlagByte("Entry", 0, {"Access"});

constexpr Field kLayout[] = {kEntry};
static_assert(TilesRecord(kLayout, kEntrySize));

// The bit is found by its name in kEntry's list, so the two spellings must agree.
constexpr FlagBit kAccess = kEntry.Bit("Access");

AccessMatrix unit(kFile, "UsersSpf", kFAreaFile, kFAreaRecordLength, kLayout, kEntrySize);

}  // namespace

UnitView UsersSpfView() { return {&kFile, unit.layout(), unit.buffer()}; }
MatrixShape UsersSpfShape() { return unit.Shape(); }

void UsersSpfOpen() { unit.Open(); }
void UsersSpfClose() { unit.Close(); }
void UsersSpfRead(uint16_t u, int16_t a) { unit.Read(u, a); }
int16_t UsersSpfWrite(uint16_t u, int16_t a) { return unit.Write(u, a) ? 1 : 0; }
void UsersSpfOpenRead(uint16_t u, int16_t a) { unit.OpenRead(u, a); }
void UsersSpfOpenReadShared(uint16_t u, int16_t a) { unit.OpenReadShared(u, a); }
int16_t UsersSpfOpenWrite(uint16_t u, int16_t a) { return unit.OpenWrite(u, a) ? 1 : 0; }
void UsersSpfReadOnce(uint16_t u, int16_t a) { unit.ReadOnce(u, a); }
// Both lengths count bytes, not records; swapped arguments would still compile.
void UsersSpfLookUp(uint16_t u, int16_t a, int64_t users_length, int64_t areas_length) {
  unit.LookUp(u, a, users_length, areas_length);
}
int16_t UsersSpfWriteOnce(uint16_t u, int16_t a) { return unit.WriteOnce(u, a) ? 1 : 0; }
int16_t UsersSpfEntriesPerUser() { return unit.EntriesPerUser(); }
void UsersSpfClearUser(uint16_t u) { unit.ClearUser(u); }

int UsersSpfGetAccess() { return Get(unit.buffer(), kAccess); }
// Changes the buffer only; the next read replaces it unless it is written first.
void UsersSpfSetAccess(int v) { Set(unit.buffer(), kAccess, v); }

}  // namespace boarddata
