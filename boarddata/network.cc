// The network unit, its record layout, and the network-name list.
#include "boarddata/network.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/network_list.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kNetworkFile;
constexpr int32_t kRecordLength = kNetworkRecordLength;
constexpr int32_t kLastNetwork = 16;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kName = Text("Name", 0, 41);
constexpr auto kFiller = Filler("Filler", 41, 215);

constexpr Field kLayout[] = {kName, kFiller};
static_assert(TilesRecord(kLayout, kRecordLength));

RecordUnit unit(kFile, "Network", kRecordLength, kLastNetwork, kLayout);

Bytes Rec() { return unit.buffer(); }

// A name is there when something other than spaces and NULs is left at its end.
bool HasText(const std::string& s) { return s.find_last_not_of(std::string_view(" \0", 2)) != std::string::npos; }

}  // namespace

UnitView NetworkView() { return {&kFile, unit.layout(), unit.buffer()}; }

void NetworkOpen() { unit.Open(); }
void NetworkClose() { unit.Close(); }
void NetworkRead(int16_t n) { unit.Read(n); }
void NetworkWrite(int16_t n) { unit.Write(n); }
int32_t NetworkCount() { return unit.Count(); }
void NetworkOpenRead(int16_t n) { unit.OpenRead(n); }
void NetworkOpenReadShared(int16_t n) { unit.OpenReadShared(n); }
void NetworkWriteClose(int16_t n) { unit.WriteClose(n); }
void NetworkReadOnce(int16_t n) { unit.ReadOnce(n); }
void NetworkWriteOnce(int16_t n) { unit.WriteOnce(n); }
void NetworkInitRecord(int16_t n) { unit.InitRecord(n); }

std::string NetworkGetName() { return Get(Rec(), kName); }
void NetworkSetName(std::string v) { Set(Rec(), kName, v); }

std::string NetworkNameList(int (*is_member)(int16_t network)) {
  NetworkOpen();
  // The board keeps the count in a 16-bit signed variable; a file of more
  // than 32767 records therefore lists nothing.
  const int16_t networks = static_cast<int16_t>(NetworkCount());
  std::string list;
  std::string name;
  for (int i = 1; i <= networks; ++i) {
    const auto network = static_cast<int16_t>(i);
    NetworkRead(network);  // does nothing above 16, where no member bit is set
    if (is_member(network) == 1) name = NetworkGetName();
    if (HasText(name)) {
      if (i == 1 || !HasText(list)) {
        list += name;
      } else {
        list += ", " + name;
      }
    }
    name.clear();
  }
  NetworkClose();
  return list;
}

}  // namespace boarddata
