// The message-conference unit and its record layout.
#include "boarddata/mconf.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/network_list.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// A reference, not a copy: the kept-as-found list in record_file.cc compares BoardFile addresses,
// and a copy would have an address of its own.
constexpr const BoardFile& kFile = kMConfFile;
constexpr int32_t kRecordLength = kMConfRecordLength;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kName = Text("Name", 0, 41);
// The numbers follow the 41-byte name without padding, so they sit at odd offsets (41, 43, 45,
// 47). A plain struct laid over the record would not match unless it were packed.
constexpr auto kSecurityLevel1 = Int16("SecurityLevel1", 41);
constexpr auto kSecurityLevel2 = Int16("SecurityLevel2", 43);
constexpr auto kExtra = Int16("Extra", 45);
constexpr auto kExtraLong = Int32("ExtraLong", 47);
// Two bytes, 51 and 52, give one bit to each of the networks 1 to 16.
constexpr auto kNetworks = Membership("Networks", 51);
// Private stands in the second place, between Flag0 and Flag2, which is why there is no Flag1
// accessor.
constexpr auto kFlags =
    FlagByte("Flags", 53, {"Flag0", "Private", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr auto kSpare = Spare("Spare", 54, 9);
constexpr auto kFiller = Filler("Filler", 63, 961);

constexpr Field kLayout[] = {kName,     kSecurityLevel1, kSecurityLevel2, kExtra, kExtraLong,
                             kNetworks, kFlags,          kSpare,          kFiller};
// Changing a width means moving every later offset, or the build stops here. The widths add up as
// 41 + 3 * 2 + 4 + 2 + 1 + 9 + 961 = 1024.
static_assert(TilesRecord(kLayout, kRecordLength));

// The bits are looked up by name at compile time, so the accessors below search for nothing when
// they run.
constexpr FlagBit kFlag0 = kFlags.Bit("Flag0");
constexpr FlagBit kPrivate = kFlags.Bit("Private");
constexpr FlagBit kFlag2 = kFlags.Bit("Flag2");
constexpr FlagBit kFlag3 = kFlags.Bit("Flag3");
constexpr FlagBit kFlag4 = kFlags.Bit("Flag4");
constexpr FlagBit kFlag5 = kFlags.Bit("Flag5");
constexpr FlagBit kFlag6 = kFlags.Bit("Flag6");
constexpr FlagBit kFlag7 = kFlags.Bit("Flag7");

// The one conference unit of the process: every function below shares its open file and its
// buffer, so reading another record replaces the fields of the last one. INT16_MAX is the highest
// record number, so the limit cuts off no positive int16_t.
RecordUnit unit(kFile, "MConf", kRecordLength, INT16_MAX, kLayout);

// Setters change the unit's buffer through this view; the file stays as it was until a write.
Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView MConfView() { return {&kFile, unit.layout(), unit.buffer()}; }

void MConfOpen() { unit.Open(); }
void MConfClose() { unit.Close(); }
void MConfRead(int16_t n) { unit.Read(n); }
void MConfWrite(int16_t n) { unit.Write(n); }
int32_t MConfCount() { return unit.Count(); }
int64_t MConfLengthSeen() { return unit.LengthSeen(); }
// Works on a length the caller already has and touches no file. A partial record at the end is not
// counted: 2500 bytes give 2. The division is done in 64 bits, before the result is narrowed.
int32_t MConfCountOf(int64_t length) { return static_cast<int32_t>(length / kMConfRecordLength); }
// Starts an update: the record stays locked until MConfWriteClose or MConfClose, so the setters
// belong between the two calls.
void MConfOpenRead(int16_t n) { unit.OpenRead(n); }
void MConfOpenReadShared(int16_t n) { unit.OpenReadShared(n); }
void MConfWriteClose(int16_t n) { unit.WriteClose(n); }
void MConfReadOnce(int16_t n) { unit.ReadOnce(n); }
void MConfWriteOnce(int16_t n) { unit.WriteOnce(n); }
void MConfInitRecord(int16_t n) { unit.InitRecord(n); }

std::string MConfGetName() { return Get(Rec(), kName); }
void MConfSetName(std::string v) { Set(Rec(), kName, v); }
int16_t MConfGetSecurityLevel1() { return Get(Rec(), kSecurityLevel1); }
void MConfSetSecurityLevel1(int16_t v) { Set(Rec(), kSecurityLevel1, v); }
int16_t MConfGetSecurityLevel2() { return Get(Rec(), kSecurityLevel2); }
void MConfSetSecurityLevel2(int16_t v) { Set(Rec(), kSecurityLevel2, v); }
int16_t MConfGetExtra() { return Get(Rec(), kExtra); }
void MConfSetExtra(int16_t v) { Set(Rec(), kExtra, v); }
int32_t MConfGetExtraLong() { return Get(Rec(), kExtraLong); }
void MConfSetExtraLong(int32_t v) { Set(Rec(), kExtraLong, v); }
int MConfGetNetwork(int16_t i) { return Get(Rec(), kNetworks, i); }
void MConfSetNetwork(int16_t i, int v) { Set(Rec(), kNetworks, i, v); }
int MConfGetPrivate() { return Get(Rec(), kPrivate); }
void MConfSetPrivate(int v) { Set(Rec(), kPrivate, v); }
int MConfGetFlag0() { return Get(Rec(), kFlag0); }
void MConfSetFlag0(int v) { Set(Rec(), kFlag0, v); }
int MConfGetFlag2() { return Get(Rec(), kFlag2); }
void MConfSetFlag2(int v) { Set(Rec(), kFlag2, v); }
int MConfGetFlag3() { return Get(Rec(), kFlag3); }
void MConfSetFlag3(int v) { Set(Rec(), kFlag3, v); }
int MConfGetFlag4() { return Get(Rec(), kFlag4); }
void MConfSetFlag4(int v) { Set(Rec(), kFlag4, v); }
int MConfGetFlag5() { return Get(Rec(), kFlag5); }
void MConfSetFlag5(int v) { Set(Rec(), kFlag5, v); }
int MConfGetFlag6() { return Get(Rec(), kFlag6); }
void MConfSetFlag6(int v) { Set(Rec(), kFlag6, v); }
int MConfGetFlag7() { return Get(Rec(), kFlag7); }
void MConfSetFlag7(int v) { Set(Rec(), kFlag7, v); }

// Names the networks of the conference now in the buffer, so a record must be read first. The walk
// uses the network unit, replacing its buffer and leaving it closed. Members beyond the last
// record of NETWORK.DAT are left out: with members 1 and 16 and three records, only network 1 can
// appear.
std::string MConfNetworkList() { return NetworkNameList(MConfGetNetwork); }

}  // namespace boarddata
