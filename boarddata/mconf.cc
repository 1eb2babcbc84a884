// The message-conference unit and its record layout.
#include "boarddata/mconf.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/network_list.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kMConfFile;
constexpr int32_t kRecordLength = kMConfRecordLength;

using K = Kind;
using E = Empty;
//                                name           offset width kind             empty
constexpr Field kName           {"Name",             0,   41, K::kText,       E::kNulThenSpaces};
constexpr Field kSecurityLevel1 {"SecurityLevel1",  41,    2, K::kInt16,      E::kZero};
constexpr Field kSecurityLevel2 {"SecurityLevel2",  43,    2, K::kInt16,      E::kZero};
constexpr Field kExtra          {"Extra",           45,    2, K::kInt16,      E::kZero};
constexpr Field kExtraLong      {"ExtraLong",       47,    4, K::kInt32,      E::kZero};
constexpr Field kNetworks       {"Networks",        51,    2, K::kMembership, E::kZero};
constexpr Field kFlags    = Field{"Flags",          53,    1, K::kFlagByte,   E::kZero}
    .WithBits({"Flag0", "Private", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr Field kSpare    = Field{"Spare",          54,    9, K::kBytes,      E::kZero}
    .WithoutAccessor();
constexpr Field kFiller   = Field{"Filler",         63,  961, K::kText,       E::kNulThenSpaces}
    .WithoutAccessor();

constexpr Field kLayout[] = {kName,     kSecurityLevel1, kSecurityLevel2, kExtra, kExtraLong,
                             kNetworks, kFlags,          kSpare,          kFiller};
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kFlag0{&kFlags, kFlags.BitOf("Flag0")};
constexpr FlagBit kPrivate{&kFlags, kFlags.BitOf("Private")};
constexpr FlagBit kFlag2{&kFlags, kFlags.BitOf("Flag2")};
constexpr FlagBit kFlag3{&kFlags, kFlags.BitOf("Flag3")};
constexpr FlagBit kFlag4{&kFlags, kFlags.BitOf("Flag4")};
constexpr FlagBit kFlag5{&kFlags, kFlags.BitOf("Flag5")};
constexpr FlagBit kFlag6{&kFlags, kFlags.BitOf("Flag6")};
constexpr FlagBit kFlag7{&kFlags, kFlags.BitOf("Flag7")};

RecordUnit unit(kFile, "MConf", kRecordLength, INT16_MAX, kLayout);

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView MConfView() { return {&kFile, unit.layout(), unit.buffer()}; }

void MConfOpen() { unit.Open(); }
void MConfClose() { unit.Close(); }
void MConfRead(int16_t n) { unit.Read(n); }
void MConfWrite(int16_t n) { unit.Write(n); }
int32_t MConfCount() { return unit.Count(); }
void MConfOpenRead(int16_t n) { unit.OpenRead(n); }
void MConfWriteClose(int16_t n) { unit.WriteClose(n); }
void MConfReadOnce(int16_t n) { unit.ReadOnce(n); }
void MConfWriteOnce(int16_t n) { unit.WriteOnce(n); }
void MConfInitRecord(int16_t n) { unit.InitRecord(n); }

std::string MConfGetName() { return GetText(Rec(), kName); }
void MConfSetName(std::string v) { SetText(Rec(), kName, v); }
int16_t MConfGetSecurityLevel1() { return GetInt16(Rec(), kSecurityLevel1); }
void MConfSetSecurityLevel1(int16_t v) { SetInt16(Rec(), kSecurityLevel1, v); }
int16_t MConfGetSecurityLevel2() { return GetInt16(Rec(), kSecurityLevel2); }
void MConfSetSecurityLevel2(int16_t v) { SetInt16(Rec(), kSecurityLevel2, v); }
int16_t MConfGetExtra() { return GetInt16(Rec(), kExtra); }
void MConfSetExtra(int16_t v) { SetInt16(Rec(), kExtra, v); }
int32_t MConfGetExtraLong() { return GetInt32(Rec(), kExtraLong); }
void MConfSetExtraLong(int32_t v) { SetInt32(Rec(), kExtraLong, v); }
int MConfGetNetwork(int16_t i) { return GetMember(Rec(), kNetworks, i); }
void MConfSetNetwork(int16_t i, int v) { SetMember(Rec(), kNetworks, i, v); }
int MConfGetPrivate() { return GetFlag(Rec(), kPrivate); }
void MConfSetPrivate(int v) { SetFlag(Rec(), kPrivate, v); }
int MConfGetFlag0() { return GetFlag(Rec(), kFlag0); }
void MConfSetFlag0(int v) { SetFlag(Rec(), kFlag0, v); }
int MConfGetFlag2() { return GetFlag(Rec(), kFlag2); }
void MConfSetFlag2(int v) { SetFlag(Rec(), kFlag2, v); }
int MConfGetFlag3() { return GetFlag(Rec(), kFlag3); }
void MConfSetFlag3(int v) { SetFlag(Rec(), kFlag3, v); }
int MConfGetFlag4() { return GetFlag(Rec(), kFlag4); }
void MConfSetFlag4(int v) { SetFlag(Rec(), kFlag4, v); }
int MConfGetFlag5() { return GetFlag(Rec(), kFlag5); }
void MConfSetFlag5(int v) { SetFlag(Rec(), kFlag5, v); }
int MConfGetFlag6() { return GetFlag(Rec(), kFlag6); }
void MConfSetFlag6(int v) { SetFlag(Rec(), kFlag6, v); }
int MConfGetFlag7() { return GetFlag(Rec(), kFlag7); }
void MConfSetFlag7(int v) { SetFlag(Rec(), kFlag7, v); }

std::string MConfNetworkList() { return NetworkNameList(MConfGetNetwork); }

}  // namespace boarddata
