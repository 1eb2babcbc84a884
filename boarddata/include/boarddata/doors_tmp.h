// The node hand-off unit: DOORS.TMP in this node's work directory (WorkDir set
// to the node's directory), one 42-byte record the board leaves for the door:
// the caller's user record number and the session's current file area and
// conference, which a door changes by rewriting the record. Bytes beyond the
// 42nd are never read or written.
//
// Unlike every other unit this one never creates its file: each open is
// preceded by an existence test, and a missing file is no error. The
// operations that open return 1 when the file existed and was opened, 0 when
// it was missing and nothing was done (slot and buffer unchanged).
#ifndef BOARDDATA_DOORS_TMP_H_
#define BOARDDATA_DOORS_TMP_H_

#include <cstdint>

namespace boarddata {

// The record's length, and where its caller's USERS.DAT record number ends
// (it is bytes 16 to 19): a shorter file names no caller.
inline constexpr int32_t kDoorsTmpRecordLength = 42;
inline constexpr int32_t kDoorsTmpUserRecordEnd = 20;

int16_t DoorsTmpOpen();
void DoorsTmpClose();
void DoorsTmpRead();         // a shorter file reads zero-filled
void DoorsTmpWrite();        // a shorter file grows to 42 bytes
int16_t DoorsTmpOpenRead();  // holds a lock on the record until the close
// The same with a shared lock, for a look-up that writes nothing.
int16_t DoorsTmpOpenReadShared();
// Writes and closes. With nothing open (DoorsTmpOpenRead found no file) it
// does nothing: the doors call it right after DoorsTmpOpenRead without
// looking at its result, and a missing hand-off file must not stop them.
void DoorsTmpWriteClose();
int16_t DoorsTmpReadOnce();
int16_t DoorsTmpWriteOnce();
// How many of the record's 42 bytes the last read found in the file: fewer
// when DOORS.TMP is shorter (the rest read as zeros), 0 when it is empty or
// before any read.
int32_t DoorsTmpBytesRead();

// Fields of the record buffer; integer setters copy without range checks.
int16_t DoorsTmpGetInt1();
void DoorsTmpSetInt1(int16_t v);
int16_t DoorsTmpGetFileArea();  // the session's current file area
void DoorsTmpSetFileArea(int16_t v);
int16_t DoorsTmpGetConference();  // the session's current message conference
void DoorsTmpSetConference(int16_t v);
int16_t DoorsTmpGetInt2();
void DoorsTmpSetInt2(int16_t v);
int16_t DoorsTmpGetInt3();
void DoorsTmpSetInt3(int16_t v);
int16_t DoorsTmpGetInt4();
void DoorsTmpSetInt4(int16_t v);
int16_t DoorsTmpGetInt5();
void DoorsTmpSetInt5(int16_t v);
int16_t DoorsTmpGetInt6();
void DoorsTmpSetInt6(int16_t v);
int32_t DoorsTmpGetUserRecord();  // the caller's USERS.DAT record number, unnarrowed
void DoorsTmpSetUserRecord(int32_t v);
int32_t DoorsTmpGetLong1();
void DoorsTmpSetLong1(int32_t v);
int32_t DoorsTmpGetLong2();
void DoorsTmpSetLong2(int32_t v);
int32_t DoorsTmpGetLong3();
void DoorsTmpSetLong3(int32_t v);
int DoorsTmpGetFlag0();
void DoorsTmpSetFlag0(int v);
int DoorsTmpGetFlag1();
void DoorsTmpSetFlag1(int v);
int DoorsTmpGetFlag2();
void DoorsTmpSetFlag2(int v);
int DoorsTmpGetFlag3();
void DoorsTmpSetFlag3(int v);
int DoorsTmpGetFlag4();
void DoorsTmpSetFlag4(int v);
int DoorsTmpGetFlag5();
void DoorsTmpSetFlag5(int v);
int DoorsTmpGetFlag6();
void DoorsTmpSetFlag6(int v);
int DoorsTmpGetFlag7();
void DoorsTmpSetFlag7(int v);
int DoorsTmpGetFlag8();
void DoorsTmpSetFlag8(int v);
int DoorsTmpGetFlag9();
void DoorsTmpSetFlag9(int v);
int DoorsTmpGetFlag10();
void DoorsTmpSetFlag10(int v);

}  // namespace boarddata

#endif  // BOARDDATA_DOORS_TMP_H_
