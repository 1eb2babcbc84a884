// The private conference access unit: USERS.SPM in the main work directory,
// the conference twin of USERS.SPF. Its entries are 13 bytes: two int32 and
// two int16 fields of the board's, then a flag byte whose bit 0 grants the
// user the private conference. Shape, validation and failures are those of
// USERS.SPF, with MCONF.DAT giving the column count (see access_matrix.h).
#ifndef BOARDDATA_USERS_SPM_H_
#define BOARDDATA_USERS_SPM_H_

#include <cstdint>

namespace boarddata {

void UsersSpmOpen();
void UsersSpmClose();
void UsersSpmRead(uint16_t u, int16_t c);
int16_t UsersSpmWrite(uint16_t u, int16_t c);  // 1 written, 0 refused (see above)
void UsersSpmOpenRead(uint16_t u, int16_t c);  // holds a lock on the entry until the close
// The same with a shared lock, for a look-up that writes nothing.
void UsersSpmOpenReadShared(uint16_t u, int16_t c);
int16_t UsersSpmOpenWrite(uint16_t u, int16_t c);  // 1 written, 0 refused
void UsersSpmReadOnce(uint16_t u, int16_t c);
// ReadOnce for a look-up right after the caller's own record and record
// c of the MCONF.DAT file were read: the two lengths are those the caller took
// then (UsersLength, MConfLength), so only the matrix's own length is taken.
// The entry is read without a lock: the access bit the doors test lies in
// one byte, which a read takes whole whatever writes go on around it, and a
// look-up writes nothing.
void UsersSpmLookUp(uint16_t u, int16_t c, int64_t users_length, int64_t conferences_length);
int16_t UsersSpmWriteOnce(uint16_t u, int16_t c);  // 1 written, 0 refused

// Entries in a row of the open file; 0 when MCONF.DAT has no conferences or
// USERS.DAT no users.
int16_t UsersSpmEntriesPerUser();

// Zero entries for every conference into row u of the open file. Nothing for
// a u outside 1..users or with no conferences.
void UsersSpmClearUser(uint16_t u);

// Fields of the 13-byte entry buffer.
int32_t UsersSpmGetLong1();
void UsersSpmSetLong1(int32_t v);
int32_t UsersSpmGetLong2();
void UsersSpmSetLong2(int32_t v);
int16_t UsersSpmGetInt1();
void UsersSpmSetInt1(int16_t v);
int16_t UsersSpmGetInt2();
void UsersSpmSetInt2(int16_t v);  // stores only 0 and 1
int UsersSpmGetAccess();
void UsersSpmSetAccess(int v);  // 0 clears, 1 sets; no change otherwise
int UsersSpmGetFlag1();
void UsersSpmSetFlag1(int v);

}  // namespace boarddata

#endif  // BOARDDATA_USERS_SPM_H_
