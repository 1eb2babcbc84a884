// The list of network names a membership map stands for, shared by the
// conference and user units: the names of the member networks that have a
// name, in network order, joined by ", ". It reads NETWORK.DAT through the
// network unit (its slot and buffer), so a missing file is created empty.
#ifndef BOARDDATA_NETWORK_LIST_H_
#define BOARDDATA_NETWORK_LIST_H_

#include <cstdint>
#include <string>

namespace boarddata {

// `is_member(i)` gives 1 when network i is in the map.
std::string NetworkNameList(int (*is_member)(int16_t network));

}  // namespace boarddata

#endif  // BOARDDATA_NETWORK_LIST_H_
