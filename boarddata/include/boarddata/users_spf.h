// The private file-area access unit: USERS.SPF in the main work directory, a
// matrix of one-byte entries, one row per user and one entry per file area.
// Bit 0 of an entry grants the user the private area; bits 1 to 7 belong to
// the board. The doors check it only for areas whose private flag is set.
//
// Every operation that takes (u, a) first works the shape out from the file
// lengths (see access_matrix.h) and does nothing at all for a pair outside
// 1..users, 1..areas; the entry buffer then keeps its previous value. An
// entry that lies past the end of its user's row (a matrix narrower than the
// area count) reads as no access and is never written: the writes return 0
// for it (and for a pair outside), 1 when the entry was written.
#ifndef BOARDDATA_USERS_SPF_H_
#define BOARDDATA_USERS_SPF_H_

#include <cstdint>

namespace boarddata {

void UsersSpfOpen();
void UsersSpfClose();
void UsersSpfRead(uint16_t u, int16_t a);
int16_t UsersSpfWrite(uint16_t u, int16_t a);  // 1 written, 0 refused (see above)
void UsersSpfOpenRead(uint16_t u, int16_t a);  // holds a lock on the entry until the close
// The same with a shared lock, for a look-up that writes nothing.
void UsersSpfOpenReadShared(uint16_t u, int16_t a);
int16_t UsersSpfOpenWrite(uint16_t u, int16_t a);  // 1 written, 0 refused
void UsersSpfReadOnce(uint16_t u, int16_t a);
// ReadOnce for a look-up right after the caller's own record and record
// a of the FAREA.DAT file were read: the two lengths are those the caller took
// then (UsersLength, FAreaLength), so only the matrix's own length is taken.
// The entry is read without a lock: the access bit the doors test lies in
// one byte, which a read takes whole whatever writes go on around it, and a
// look-up writes nothing.
void UsersSpfLookUp(uint16_t u, int16_t a, int64_t users_length, int64_t areas_length);
int16_t UsersSpfWriteOnce(uint16_t u, int16_t a);  // 1 written, 0 refused

// Entries in a row of the open file; 0 when FAREA.DAT has no areas or
// USERS.DAT no users.
int16_t UsersSpfEntriesPerUser();

// Zero entries for every area into row u of the open file. Nothing for a u
// outside 1..users or with no areas.
void UsersSpfClearUser(uint16_t u);

int UsersSpfGetAccess();
void UsersSpfSetAccess(int v);  // 0 clears, 1 sets; no change otherwise

}  // namespace boarddata

#endif  // BOARDDATA_USERS_SPF_H_
