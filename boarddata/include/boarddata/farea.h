// The file-area unit: FAREA.DAT in the main work directory, one 4096-byte
// record per file area, area n at record n. The doors read the two security
// levels and the private flag of an area; every other field belongs to the
// board and is only carried along.
#ifndef BOARDDATA_FAREA_H_
#define BOARDDATA_FAREA_H_

#include <cstdint>
#include <string>

namespace boarddata {

// Record operations; n from 1 up, anything below does nothing at all.
void FAreaOpen();
void FAreaClose();
void FAreaRead(int16_t n);
void FAreaWrite(int16_t n);
int32_t FAreaCount();
int32_t FAreaCountOf(int64_t length);  // the whole records in that many bytes, as Count counts them
// How far the last read of a record found the file to reach: its length
// when the record lay partly or wholly past the end, the record's end
// otherwise. Its count (CountOf) tells whether that record is on file
// exactly as Count would, without a look at the file's length.
int64_t FAreaLengthSeen();
void FAreaOpenRead(int16_t n);        // holds a lock on record n until the close
void FAreaOpenReadShared(int16_t n);  // the same with a shared lock, for a look-up
void FAreaWriteClose(int16_t n);
void FAreaReadOnce(int16_t n);
void FAreaWriteOnce(int16_t n);
void FAreaInitRecord(int16_t n);

// Fields of the record buffer.
std::string FAreaGetName();  // up to 40 characters
void FAreaSetName(std::string v);
std::string FAreaGetText1();  // Text1 to Text5: up to 80 characters
void FAreaSetText1(std::string v);
std::string FAreaGetText2();
void FAreaSetText2(std::string v);
std::string FAreaGetText3();
void FAreaSetText3(std::string v);
std::string FAreaGetText4();
void FAreaSetText4(std::string v);
std::string FAreaGetText5();
void FAreaSetText5(std::string v);
std::string FAreaGetTextList(int16_t i);          // i from 1 to 10; "" otherwise
void FAreaSetTextList(int16_t i, std::string v);  // no change outside 1 to 10
int16_t FAreaGetSecurityLevel1();
void FAreaSetSecurityLevel1(int16_t v);
int16_t FAreaGetSecurityLevel2();
void FAreaSetSecurityLevel2(int16_t v);
int16_t FAreaGetSwitch();
void FAreaSetSwitch(int16_t v);  // stores only 0 and 1
int FAreaGetPrivate();
void FAreaSetPrivate(int v);
int FAreaGetFlag1();
void FAreaSetFlag1(int v);
int FAreaGetFlag2();
void FAreaSetFlag2(int v);
int FAreaGetFlag3();
void FAreaSetFlag3(int v);
int FAreaGetFlag4();
void FAreaSetFlag4(int v);
int16_t FAreaGetExtra();
void FAreaSetExtra(int16_t v);

}  // namespace boarddata

#endif  // BOARDDATA_FAREA_H_
