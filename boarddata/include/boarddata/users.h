// The user unit: USERS.DAT in the main work directory, one 1024-byte record
// per user. A user's record number (1 to 65535, unsigned) is the number the
// board puts into DOORS.TMP for the caller and the user's row in the two
// access matrices. The doors read the name and security level and keep the
// saved file area and conference; every other field belongs to the board
// and goes back byte for byte when a record is rewritten.
#ifndef BOARDDATA_USERS_H_
#define BOARDDATA_USERS_H_

#include <cstdint>
#include <string>

namespace boarddata {

// Record operations; n from 1 to 65535, 0 does nothing at all.
void UsersOpen();
void UsersClose();
void UsersRead(uint16_t n);
void UsersWrite(uint16_t n);
int32_t UsersCount();
int64_t UsersLength();                 // the open file's length in bytes (Count is its whole records)
int32_t UsersCountOf(int64_t length);  // the whole records in that many bytes, as Count counts them
void UsersOpenRead(uint16_t n);        // holds a lock on record n until the close
void UsersOpenReadShared(uint16_t n);  // the same with a shared lock, for a look-up
void UsersWriteClose(uint16_t n);
void UsersReadOnce(uint16_t n);
void UsersWriteOnce(uint16_t n);
void UsersInitRecord(uint16_t n);

// Whether record n lies wholly inside USERS.DAT now (found as an open finds
// it; a missing file holds no record). Opens nothing, changes nothing. A door
// asks it before each write of its caller's record.
bool UsersRecordInFile(uint16_t n);

// With `kept` true, USERS.DAT is kept as found: no open creates it (a missing
// file fails the open, and the matrices count no users) and no write extends
// it (a write reaching past its end fails, and nothing is written). The doors
// keep it so, so that a record is never made up; the sysop tool does not.
void UsersKeepFileAsFound(bool kept);

// Fields of the record buffer.
std::string UsersGetName();  // up to 60 characters
void UsersSetName(std::string v);
std::string UsersGetText1();  // up to 60 characters
void UsersSetText1(std::string v);
std::string UsersGetText2();  // up to 15 characters
void UsersSetText2(std::string v);
std::string UsersGetText3();  // up to 40 characters
void UsersSetText3(std::string v);
std::string UsersGetText4();  // up to 40 characters
void UsersSetText4(std::string v);
std::string UsersGetText5();  // up to 30 characters
void UsersSetText5(std::string v);
std::string UsersGetText6();  // up to 30 characters
void UsersSetText6(std::string v);
std::string UsersGetText7();  // up to 30 characters
void UsersSetText7(std::string v);
std::string UsersGetText8();  // up to 10 characters
void UsersSetText8(std::string v);
std::string UsersGetText9();  // up to 30 characters
void UsersSetText9(std::string v);
std::string UsersGetText10();  // up to 8 characters
void UsersSetText10(std::string v);
std::string UsersGetText11();  // up to 8 characters
void UsersSetText11(std::string v);
std::string UsersGetText12();  // up to 8 characters
void UsersSetText12(std::string v);
std::string UsersGetText13();  // up to 8 characters
void UsersSetText13(std::string v);
std::string UsersGetText14();  // up to 14 characters
void UsersSetText14(std::string v);
int16_t UsersGetInt1();
void UsersSetInt1(int16_t v);  // stores only 0 to 2
int16_t UsersGetSecurityLevel();
void UsersSetSecurityLevel(int16_t v);
int16_t UsersGetInt2();
void UsersSetInt2(int16_t v);
int16_t UsersGetInt3();
void UsersSetInt3(int16_t v);
int16_t UsersGetSavedConference();
void UsersSetSavedConference(int16_t v);
int16_t UsersGetSavedFileArea();
void UsersSetSavedFileArea(int16_t v);
int16_t UsersGetInt4();
void UsersSetInt4(int16_t v);  // stores only 0 to 255
int16_t UsersGetInt5();
void UsersSetInt5(int16_t v);
int16_t UsersGetInt6();
void UsersSetInt6(int16_t v);
int16_t UsersGetInt7();
void UsersSetInt7(int16_t v);
int16_t UsersGetInt8();
void UsersSetInt8(int16_t v);
int16_t UsersGetInt9();
void UsersSetInt9(int16_t v);
int16_t UsersGetInt10();
void UsersSetInt10(int16_t v);
int32_t UsersGetLong1();
void UsersSetLong1(int32_t v);
int32_t UsersGetLong2();
void UsersSetLong2(int32_t v);
int32_t UsersGetLong3();
void UsersSetLong3(int32_t v);
int32_t UsersGetLong4();
void UsersSetLong4(int32_t v);
int32_t UsersGetLong5();
void UsersSetLong5(int32_t v);
int32_t UsersGetLong6();
void UsersSetLong6(int32_t v);
int UsersGetNetwork(int16_t i);          // membership of network i (1 to 16); 0 otherwise
void UsersSetNetwork(int16_t i, int v);  // 0 clears, 1 sets; no change otherwise
int UsersGetFlag0();
void UsersSetFlag0(int v);
int UsersGetFlag1();
void UsersSetFlag1(int v);
int UsersGetFlag2();
void UsersSetFlag2(int v);
int UsersGetFlag3();
void UsersSetFlag3(int v);
int UsersGetFlag4();
void UsersSetFlag4(int v);
int UsersGetFlag5();
void UsersSetFlag5(int v);
int UsersGetFlag6();
void UsersSetFlag6(int v);
int UsersGetFlag7();
void UsersSetFlag7(int v);
int UsersGetFlag8();
void UsersSetFlag8(int v);
int UsersGetFlag9();
void UsersSetFlag9(int v);

// The names of the networks the user in the buffer belongs to, in network
// order, separated by ", " (read from NETWORK.DAT through the network unit).
std::string UsersNetworkList();

}  // namespace boarddata

#endif  // BOARDDATA_USERS_H_
