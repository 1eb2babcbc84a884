// The file-area unit and its record layout.
#include "boarddata/farea.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

constexpr const BoardFile& kFile = kFAreaFile;
constexpr int32_t kRecordLength = kFAreaRecordLength;

using K = Kind;
using E = Empty;
//                                name          offset width kind        empty
constexpr Field kName           {"Name",            0,   41, K::kText,  E::kNulThenSpaces};
constexpr Field kText1          {"Text1",          41,   81, K::kText,  E::kNulThenSpaces};
constexpr Field kText2          {"Text2",         122,   81, K::kText,  E::kNulThenSpaces};
constexpr Field kText3          {"Text3",         203,   81, K::kText,  E::kNulThenSpaces};
constexpr Field kText4          {"Text4",         284,   81, K::kText,  E::kNulThenSpaces};
constexpr Field kText5          {"Text5",         365,   81, K::kText,  E::kNulThenSpaces};
constexpr Field kTextList = Field{"TextList",     446,   81, K::kText,  E::kNulThenSpaces}
    .Repeated(10);
constexpr Field kSecurityLevel1 {"SecurityLevel1", 1256,  2, K::kInt16, E::kZero};
constexpr Field kSecurityLevel2 {"SecurityLevel2", 1258,  2, K::kInt16, E::kZero};
constexpr Field kSwitch   = Field{"Switch",      1260,    2, K::kInt16, E::kZero}.Accepting(0, 1);
constexpr Field kFlags    = Field{"Flags",       1262,    1, K::kFlagByte, E::kZero}
                                .WithBits({"Private", "Flag1", "Flag2", "Flag3", "Flag4"});
constexpr Field kSpare    = Field{"Spare",       1263,    9, K::kBytes, E::kZero}.WithoutAccessor();
constexpr Field kExtra          {"Extra",        1272,    2, K::kInt16, E::kZero};
constexpr Field kFiller   = Field{"Filler",      1274, 2822, K::kText,  E::kNulThenSpaces}
    .WithoutAccessor();

constexpr Field kLayout[] = {kName,  kText1,          kText2,          kText3,  kText4,
                             kText5, kTextList,       kSecurityLevel1, kSecurityLevel2,
                             kSwitch, kFlags,         kSpare,          kExtra,  kFiller};
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kPrivate{&kFlags, kFlags.BitOf("Private")};
constexpr FlagBit kFlag1{&kFlags, kFlags.BitOf("Flag1")};
constexpr FlagBit kFlag2{&kFlags, kFlags.BitOf("Flag2")};
constexpr FlagBit kFlag3{&kFlags, kFlags.BitOf("Flag3")};
constexpr FlagBit kFlag4{&kFlags, kFlags.BitOf("Flag4")};

RecordUnit unit(kFile, "FArea", kRecordLength, INT16_MAX, kLayout);

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView FAreaView() { return {&kFile, unit.layout(), unit.buffer()}; }

void FAreaOpen() { unit.Open(); }
void FAreaClose() { unit.Close(); }
void FAreaRead(int16_t n) { unit.Read(n); }
void FAreaWrite(int16_t n) { unit.Write(n); }
int32_t FAreaCount() { return unit.Count(); }
void FAreaOpenRead(int16_t n) { unit.OpenRead(n); }
void FAreaWriteClose(int16_t n) { unit.WriteClose(n); }
void FAreaReadOnce(int16_t n) { unit.ReadOnce(n); }
void FAreaWriteOnce(int16_t n) { unit.WriteOnce(n); }
void FAreaInitRecord(int16_t n) { unit.InitRecord(n); }

std::string FAreaGetName() { return GetText(Rec(), kName); }
void FAreaSetName(std::string v) { SetText(Rec(), kName, v); }
std::string FAreaGetText1() { return GetText(Rec(), kText1); }
void FAreaSetText1(std::string v) { SetText(Rec(), kText1, v); }
std::string FAreaGetText2() { return GetText(Rec(), kText2); }
void FAreaSetText2(std::string v) { SetText(Rec(), kText2, v); }
std::string FAreaGetText3() { return GetText(Rec(), kText3); }
void FAreaSetText3(std::string v) { SetText(Rec(), kText3, v); }
std::string FAreaGetText4() { return GetText(Rec(), kText4); }
void FAreaSetText4(std::string v) { SetText(Rec(), kText4, v); }
std::string FAreaGetText5() { return GetText(Rec(), kText5); }
void FAreaSetText5(std::string v) { SetText(Rec(), kText5, v); }
std::string FAreaGetTextList(int16_t i) { return GetTextAt(Rec(), kTextList, i); }
void FAreaSetTextList(int16_t i, std::string v) { SetTextAt(Rec(), kTextList, i, v); }
int16_t FAreaGetSecurityLevel1() { return GetInt16(Rec(), kSecurityLevel1); }
void FAreaSetSecurityLevel1(int16_t v) { SetInt16(Rec(), kSecurityLevel1, v); }
int16_t FAreaGetSecurityLevel2() { return GetInt16(Rec(), kSecurityLevel2); }
void FAreaSetSecurityLevel2(int16_t v) { SetInt16(Rec(), kSecurityLevel2, v); }
int16_t FAreaGetSwitch() { return GetInt16(Rec(), kSwitch); }
void FAreaSetSwitch(int16_t v) { SetInt16(Rec(), kSwitch, v); }
int FAreaGetPrivate() { return GetFlag(Rec(), kPrivate); }
void FAreaSetPrivate(int v) { SetFlag(Rec(), kPrivate, v); }
int FAreaGetFlag1() { return GetFlag(Rec(), kFlag1); }
void FAreaSetFlag1(int v) { SetFlag(Rec(), kFlag1, v); }
int FAreaGetFlag2() { return GetFlag(Rec(), kFlag2); }
void FAreaSetFlag2(int v) { SetFlag(Rec(), kFlag2, v); }
int FAreaGetFlag3() { return GetFlag(Rec(), kFlag3); }
void FAreaSetFlag3(int v) { SetFlag(Rec(), kFlag3, v); }
int FAreaGetFlag4() { return GetFlag(Rec(), kFlag4); }
void FAreaSetFlag4(int v) { SetFlag(Rec(), kFlag4, v); }
int16_t FAreaGetExtra() { return GetInt16(Rec(), kExtra); }
void FAreaSetExtra(int16_t v) { SetInt16(Rec(), kExtra, v); }

}  // namespace boarddata
