// The message-conference unit: MCONF.DAT in the main work directory, one
// 1024-byte record per conference, conference n at record n. The doors read
// the two security levels and the private flag (bit 1 of the flag byte, not
// bit 0 as in a file area); the rest belongs to the board.
#ifndef BOARDDATA_MCONF_H_
#define BOARDDATA_MCONF_H_

#include <cstdint>
#include <string>

namespace boarddata {

// Record operations; n from 1 up, anything below does nothing at all.
void MConfOpen();
void MConfClose();
void MConfRead(int16_t n);
void MConfWrite(int16_t n);
int32_t MConfCount();
int32_t MConfCountOf(int64_t length);  // the whole records in that many bytes, as Count counts them
// How far the last read of a record found the file to reach: its length
// when the record lay partly or wholly past the end, the record's end
// otherwise. Its count (CountOf) tells whether that record is on file
// exactly as Count would, without a look at the file's length.
int64_t MConfLengthSeen();
void MConfOpenRead(int16_t n);        // holds a lock on record n until the close
void MConfOpenReadShared(int16_t n);  // the same with a shared lock, for a look-up
void MConfWriteClose(int16_t n);
void MConfReadOnce(int16_t n);
void MConfWriteOnce(int16_t n);
void MConfInitRecord(int16_t n);

// Fields of the record buffer.
std::string MConfGetName();  // up to 40 characters
void MConfSetName(std::string v);
int16_t MConfGetSecurityLevel1();
void MConfSetSecurityLevel1(int16_t v);
int16_t MConfGetSecurityLevel2();
void MConfSetSecurityLevel2(int16_t v);
int16_t MConfGetExtra();
void MConfSetExtra(int16_t v);
int32_t MConfGetExtraLong();
void MConfSetExtraLong(int32_t v);
int MConfGetNetwork(int16_t i);          // membership of network i (1 to 16); 0 otherwise
void MConfSetNetwork(int16_t i, int v);  // 0 clears, 1 sets; no change otherwise
int MConfGetPrivate();
void MConfSetPrivate(int v);
int MConfGetFlag0();
void MConfSetFlag0(int v);
int MConfGetFlag2();
void MConfSetFlag2(int v);
int MConfGetFlag3();
void MConfSetFlag3(int v);
int MConfGetFlag4();
void MConfSetFlag4(int v);
int MConfGetFlag5();
void MConfSetFlag5(int v);
int MConfGetFlag6();
void MConfSetFlag6(int v);
int MConfGetFlag7();
void MConfSetFlag7(int v);

// The names of the networks the conference in the buffer belongs to, in
// network order, separated by ", " (read from NETWORK.DAT through the network
// unit; MCONF.DAT is not read).
std::string MConfNetworkList();

}  // namespace boarddata

#endif  // BOARDDATA_MCONF_H_
