// The user unit and its record layout.
#include "boarddata/users.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/network_list.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kUsersFile;
constexpr int32_t kRecordLength = kUsersRecordLength;

using K = Kind;
using E = Empty;
//                               name             offset width kind             empty
constexpr Field kName            {"Name",               0,   61, K::kText,       E::kNulThenSpaces};
constexpr Field kText1           {"Text1",             61,   61, K::kText,       E::kNulThenSpaces};
constexpr Field kText2           {"Text2",            122,   16, K::kText,       E::kNulThenSpaces};
constexpr Field kText3           {"Text3",            138,   41, K::kText,       E::kNulThenSpaces};
constexpr Field kText4           {"Text4",            179,   41, K::kText,       E::kNulThenSpaces};
constexpr Field kText5           {"Text5",            220,   31, K::kText,       E::kNulThenSpaces};
constexpr Field kText6           {"Text6",            251,   31, K::kText,       E::kNulThenSpaces};
constexpr Field kText7           {"Text7",            282,   31, K::kText,       E::kNulThenSpaces};
constexpr Field kText8           {"Text8",            313,   11, K::kText,       E::kNulThenSpaces};
constexpr Field kText9           {"Text9",            324,   31, K::kText,       E::kNulThenSpaces};
constexpr Field kText10          {"Text10",           355,    9, K::kText,       E::kNulThenSpaces};
constexpr Field kText11          {"Text11",           364,    9, K::kText,       E::kNulThenSpaces};
constexpr Field kText12          {"Text12",           373,    9, K::kText,       E::kNulThenSpaces};
constexpr Field kText13          {"Text13",           382,    9, K::kText,       E::kNulThenSpaces};
constexpr Field kText14          {"Text14",           391,   15, K::kText,       E::kNulThenSpaces};
constexpr Field kInt1      = Field{"Int1",             406,    2, K::kInt16,      E::kZero}
    .Accepting(0, 2);
constexpr Field kSecurityLevel   {"SecurityLevel",    408,    2, K::kInt16,      E::kZero};
constexpr Field kInt2            {"Int2",             410,    2, K::kInt16,      E::kZero};
constexpr Field kInt3            {"Int3",             412,    2, K::kInt16,      E::kZero};
constexpr Field kSavedConference {"SavedConference",  414,    2, K::kInt16,      E::kZero};
constexpr Field kSavedFileArea   {"SavedFileArea",    416,    2, K::kInt16,      E::kZero};
constexpr Field kInt4      = Field{"Int4",             418,    2, K::kInt16,      E::kZero}
    .Accepting(0, 255);
constexpr Field kInt5            {"Int5",             420,    2, K::kInt16,      E::kZero};
constexpr Field kInt6            {"Int6",             422,    2, K::kInt16,      E::kZero};
constexpr Field kInt7            {"Int7",             424,    2, K::kInt16,      E::kZero};
constexpr Field kInt8            {"Int8",             426,    2, K::kInt16,      E::kZero};
constexpr Field kInt9            {"Int9",             428,    2, K::kInt16,      E::kZero};
constexpr Field kInt10           {"Int10",            430,    2, K::kInt16,      E::kZero};
constexpr Field kLong1           {"Long1",            432,    4, K::kInt32,      E::kZero};
constexpr Field kLong2           {"Long2",            436,    4, K::kInt32,      E::kZero};
constexpr Field kLong3           {"Long3",            440,    4, K::kInt32,      E::kZero};
constexpr Field kLong4           {"Long4",            444,    4, K::kInt32,      E::kZero};
constexpr Field kLong5           {"Long5",            448,    4, K::kInt32,      E::kZero};
constexpr Field kLong6           {"Long6",            452,    4, K::kInt32,      E::kZero};
constexpr Field kNetworks        {"Networks",         456,    2, K::kMembership, E::kZero};
constexpr Field kFlagsLow  = Field{"Flags0-7",         458,    1, K::kFlagByte,   E::kZero}
    .WithBits({"Flag0", "Flag1", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr Field kFlagsHigh = Field{"Flags8-9",         459,    1, K::kFlagByte,   E::kZero}
    .WithBits({"Flag8", "Flag9"});
constexpr Field kSpare     = Field{"Spare",            460,    8, K::kBytes,      E::kZero}
    .WithoutAccessor();
constexpr Field kFiller    = Field{"Filler",           468,  556, K::kText,       E::kNulThenSpaces}
    .WithoutAccessor();

constexpr Field kLayout[] = {
    kName, kText1, kText2, kText3, kText4, kText5, kText6, kText7, kText8, kText9, kText10,
    kText11, kText12, kText13, kText14, kInt1, kSecurityLevel, kInt2, kInt3, kSavedConference,
    kSavedFileArea, kInt4, kInt5, kInt6, kInt7, kInt8, kInt9, kInt10, kLong1, kLong2, kLong3,
    kLong4, kLong5, kLong6, kNetworks, kFlagsLow, kFlagsHigh, kSpare, kFiller};
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kFlag0{&kFlagsLow, kFlagsLow.BitOf("Flag0")};
constexpr FlagBit kFlag1{&kFlagsLow, kFlagsLow.BitOf("Flag1")};
constexpr FlagBit kFlag2{&kFlagsLow, kFlagsLow.BitOf("Flag2")};
constexpr FlagBit kFlag3{&kFlagsLow, kFlagsLow.BitOf("Flag3")};
constexpr FlagBit kFlag4{&kFlagsLow, kFlagsLow.BitOf("Flag4")};
constexpr FlagBit kFlag5{&kFlagsLow, kFlagsLow.BitOf("Flag5")};
constexpr FlagBit kFlag6{&kFlagsLow, kFlagsLow.BitOf("Flag6")};
constexpr FlagBit kFlag7{&kFlagsLow, kFlagsLow.BitOf("Flag7")};
constexpr FlagBit kFlag8{&kFlagsHigh, kFlagsHigh.BitOf("Flag8")};
constexpr FlagBit kFlag9{&kFlagsHigh, kFlagsHigh.BitOf("Flag9")};

RecordUnit unit(kFile, "Users", kRecordLength, UINT16_MAX, kLayout);

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView UsersView() { return {&kFile, unit.layout(), unit.buffer()}; }

void UsersOpen() { unit.Open(); }
void UsersClose() { unit.Close(); }
void UsersRead(uint16_t n) { unit.Read(n); }
void UsersWrite(uint16_t n) { unit.Write(n); }
int32_t UsersCount() { return unit.Count(); }
void UsersOpenRead(uint16_t n) { unit.OpenRead(n); }
void UsersWriteClose(uint16_t n) { unit.WriteClose(n); }
void UsersReadOnce(uint16_t n) { unit.ReadOnce(n); }
void UsersWriteOnce(uint16_t n) { unit.WriteOnce(n); }
void UsersInitRecord(uint16_t n) { unit.InitRecord(n); }

std::string UsersGetName() { return GetText(Rec(), kName); }
void UsersSetName(std::string v) { SetText(Rec(), kName, v); }
std::string UsersGetText1() { return GetText(Rec(), kText1); }
void UsersSetText1(std::string v) { SetText(Rec(), kText1, v); }
std::string UsersGetText2() { return GetText(Rec(), kText2); }
void UsersSetText2(std::string v) { SetText(Rec(), kText2, v); }
std::string UsersGetText3() { return GetText(Rec(), kText3); }
void UsersSetText3(std::string v) { SetText(Rec(), kText3, v); }
std::string UsersGetText4() { return GetText(Rec(), kText4); }
void UsersSetText4(std::string v) { SetText(Rec(), kText4, v); }
std::string UsersGetText5() { return GetText(Rec(), kText5); }
void UsersSetText5(std::string v) { SetText(Rec(), kText5, v); }
std::string UsersGetText6() { return GetText(Rec(), kText6); }
void UsersSetText6(std::string v) { SetText(Rec(), kText6, v); }
std::string UsersGetText7() { return GetText(Rec(), kText7); }
void UsersSetText7(std::string v) { SetText(Rec(), kText7, v); }
std::string UsersGetText8() { return GetText(Rec(), kText8); }
void UsersSetText8(std::string v) { SetText(Rec(), kText8, v); }
std::string UsersGetText9() { return GetText(Rec(), kText9); }
void UsersSetText9(std::string v) { SetText(Rec(), kText9, v); }
std::string UsersGetText10() { return GetText(Rec(), kText10); }
void UsersSetText10(std::string v) { SetText(Rec(), kText10, v); }
std::string UsersGetText11() { return GetText(Rec(), kText11); }
void UsersSetText11(std::string v) { SetText(Rec(), kText11, v); }
std::string UsersGetText12() { return GetText(Rec(), kText12); }
void UsersSetText12(std::string v) { SetText(Rec(), kText12, v); }
std::string UsersGetText13() { return GetText(Rec(), kText13); }
void UsersSetText13(std::string v) { SetText(Rec(), kText13, v); }
std::string UsersGetText14() { return GetText(Rec(), kText14); }
void UsersSetText14(std::string v) { SetText(Rec(), kText14, v); }
int16_t UsersGetInt1() { return GetInt16(Rec(), kInt1); }
void UsersSetInt1(int16_t v) { SetInt16(Rec(), kInt1, v); }
int16_t UsersGetSecurityLevel() { return GetInt16(Rec(), kSecurityLevel); }
void UsersSetSecurityLevel(int16_t v) { SetInt16(Rec(), kSecurityLevel, v); }
int16_t UsersGetInt2() { return GetInt16(Rec(), kInt2); }
void UsersSetInt2(int16_t v) { SetInt16(Rec(), kInt2, v); }
int16_t UsersGetInt3() { return GetInt16(Rec(), kInt3); }
void UsersSetInt3(int16_t v) { SetInt16(Rec(), kInt3, v); }
int16_t UsersGetSavedConference() { return GetInt16(Rec(), kSavedConference); }
void UsersSetSavedConference(int16_t v) { SetInt16(Rec(), kSavedConference, v); }
int16_t UsersGetSavedFileArea() { return GetInt16(Rec(), kSavedFileArea); }
void UsersSetSavedFileArea(int16_t v) { SetInt16(Rec(), kSavedFileArea, v); }
int16_t UsersGetInt4() { return GetInt16(Rec(), kInt4); }
void UsersSetInt4(int16_t v) { SetInt16(Rec(), kInt4, v); }
int16_t UsersGetInt5() { return GetInt16(Rec(), kInt5); }
void UsersSetInt5(int16_t v) { SetInt16(Rec(), kInt5, v); }
int16_t UsersGetInt6() { return GetInt16(Rec(), kInt6); }
void UsersSetInt6(int16_t v) { SetInt16(Rec(), kInt6, v); }
int16_t UsersGetInt7() { return GetInt16(Rec(), kInt7); }
void UsersSetInt7(int16_t v) { SetInt16(Rec(), kInt7, v); }
int16_t UsersGetInt8() { return GetInt16(Rec(), kInt8); }
void UsersSetInt8(int16_t v) { SetInt16(Rec(), kInt8, v); }
int16_t UsersGetInt9() { return GetInt16(Rec(), kInt9); }
void UsersSetInt9(int16_t v) { SetInt16(Rec(), kInt9, v); }
int16_t UsersGetInt10() { return GetInt16(Rec(), kInt10); }
void UsersSetInt10(int16_t v) { SetInt16(Rec(), kInt10, v); }
int32_t UsersGetLong1() { return GetInt32(Rec(), kLong1); }
void UsersSetLong1(int32_t v) { SetInt32(Rec(), kLong1, v); }
int32_t UsersGetLong2() { return GetInt32(Rec(), kLong2); }
void UsersSetLong2(int32_t v) { SetInt32(Rec(), kLong2, v); }
int32_t UsersGetLong3() { return GetInt32(Rec(), kLong3); }
void UsersSetLong3(int32_t v) { SetInt32(Rec(), kLong3, v); }
int32_t UsersGetLong4() { return GetInt32(Rec(), kLong4); }
void UsersSetLong4(int32_t v) { SetInt32(Rec(), kLong4, v); }
int32_t UsersGetLong5() { return GetInt32(Rec(), kLong5); }
void UsersSetLong5(int32_t v) { SetInt32(Rec(), kLong5, v); }
int32_t UsersGetLong6() { return GetInt32(Rec(), kLong6); }
void UsersSetLong6(int32_t v) { SetInt32(Rec(), kLong6, v); }
int UsersGetNetwork(int16_t i) { return GetMember(Rec(), kNetworks, i); }
void UsersSetNetwork(int16_t i, int v) { SetMember(Rec(), kNetworks, i, v); }
int UsersGetFlag0() { return GetFlag(Rec(), kFlag0); }
void UsersSetFlag0(int v) { SetFlag(Rec(), kFlag0, v); }
int UsersGetFlag1() { return GetFlag(Rec(), kFlag1); }
void UsersSetFlag1(int v) { SetFlag(Rec(), kFlag1, v); }
int UsersGetFlag2() { return GetFlag(Rec(), kFlag2); }
void UsersSetFlag2(int v) { SetFlag(Rec(), kFlag2, v); }
int UsersGetFlag3() { return GetFlag(Rec(), kFlag3); }
void UsersSetFlag3(int v) { SetFlag(Rec(), kFlag3, v); }
int UsersGetFlag4() { return GetFlag(Rec(), kFlag4); }
void UsersSetFlag4(int v) { SetFlag(Rec(), kFlag4, v); }
int UsersGetFlag5() { return GetFlag(Rec(), kFlag5); }
void UsersSetFlag5(int v) { SetFlag(Rec(), kFlag5, v); }
int UsersGetFlag6() { return GetFlag(Rec(), kFlag6); }
void UsersSetFlag6(int v) { SetFlag(Rec(), kFlag6, v); }
int UsersGetFlag7() { return GetFlag(Rec(), kFlag7); }
void UsersSetFlag7(int v) { SetFlag(Rec(), kFlag7, v); }
int UsersGetFlag8() { return GetFlag(Rec(), kFlag8); }
void UsersSetFlag8(int v) { SetFlag(Rec(), kFlag8, v); }
int UsersGetFlag9() { return GetFlag(Rec(), kFlag9); }
void UsersSetFlag9(int v) { SetFlag(Rec(), kFlag9, v); }

std::string UsersNetworkList() { return NetworkNameList(UsersGetNetwork); }

}  // namespace boarddata
