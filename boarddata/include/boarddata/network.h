// The network unit: NETWORK.DAT in the main work directory, one 256-byte
// record per network, network n at record n. Only networks 1 to 16 can be
// read or written (a membership map has 16 bits), although the file may hold
// more records. The conference and user units read it to name the networks
// a record belongs to.
#ifndef BOARDDATA_NETWORK_H_
#define BOARDDATA_NETWORK_H_

#include <cstdint>
#include <string>

namespace boarddata {

// Record operations; n from 1 to 16, anything else does nothing at all.
void NetworkOpen();
void NetworkClose();
void NetworkRead(int16_t n);
void NetworkWrite(int16_t n);
int32_t NetworkCount();                 // all whole records, not limited to 16
void NetworkOpenRead(int16_t n);        // holds a lock on record n until the close
void NetworkOpenReadShared(int16_t n);  // the same with a shared lock, for a look-up
void NetworkWriteClose(int16_t n);
void NetworkReadOnce(int16_t n);
void NetworkWriteOnce(int16_t n);
void NetworkInitRecord(int16_t n);

std::string NetworkGetName();  // up to 40 characters
void NetworkSetName(std::string v);

}  // namespace boarddata

#endif  // BOARDDATA_NETWORK_H_
