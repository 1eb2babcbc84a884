// The user unit and its record layout.
#include "boarddata/users.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/network_list.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Keeps one module-level unit for the user file, and functions that get and set single fields in
// its record buffer. A table of constants ties each field to its place in the record; the
// accessors hand these constants to Get and Set, while the unit and UsersView take the table as a
// whole. Setters change the buffer alone, so changing a stored user means reading record n,
// calling the setters and writing n back. Callers share that one buffer.
constexpr const BoardFile& kFile = kUsersFile;
constexpr int32_t kRecordLength = kUsersRecordLength;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kName = Text("Name", 0, 61);
// Each offset is the previous offset plus the previous width: 61 + 61 gives 122 for Text2, and 122
// + 16 gives 138 for Text3. Widening a text therefore moves the fields behind it, and with them
// the meaning of existing files.
constexpr auto kText1 = Text("Text1", 61, 61);
constexpr auto kText2 = Text("Text2", 122, 16);
constexpr auto kText3 = Text("Text3", 138, 41);
constexpr auto kText4 = Text("Text4", 179, 41);
constexpr auto kText5 = Text("Text5", 220, 31);
constexpr auto kText6 = Text("Text6", 251, 31);
constexpr auto kText7 = Text("Text7", 282, 31);
constexpr auto kText8 = Text("Text8", 313, 11);
constexpr auto kText9 = Text("Text9", 324, 31);
constexpr auto kText10 = Text("Text10", 355, 9);
constexpr auto kText11 = Text("Text11", 364, 9);
constexpr auto kText12 = Text("Text12", 373, 9);
constexpr auto kText13 = Text("Text13", 382, 9);
constexpr auto kText14 = Text("Text14", 391, 15);
// The accepted range, 0 to 2, is part of the field constant, so it reaches both Set and the layout
// table without a check in the setter here.
constexpr auto kInt1 = Int16("Int1", 406).Accepting(0, 2);
constexpr auto kSecurityLevel = Int16("SecurityLevel", 408);
constexpr auto kInt2 = Int16("Int2", 410);
constexpr auto kInt3 = Int16("Int3", 412);
constexpr auto kSavedConference = Int16("SavedConference", 414);
constexpr auto kSavedFileArea = Int16("SavedFileArea", 416);
constexpr auto kInt4 = Int16("Int4", 418).Accepting(0, 255);
constexpr auto kInt5 = Int16("Int5", 420);
constexpr auto kInt6 = Int16("Int6", 422);
constexpr auto kInt7 = Int16("Int7", 424);
constexpr auto kInt8 = Int16("Int8", 426);
constexpr auto kInt9 = Int16("Int9", 428);
constexpr auto kInt10 = Int16("Int10", 430);
// The 16-bit fields end at 430 + 2 = 432. From here the step is four bytes, so the six fields end
// at 452 + 4 = 456.
constexpr auto kLong1 = Int32("Long1", 432);
constexpr auto kLong2 = Int32("Long2", 436);
constexpr auto kLong3 = Int32("Long3", 440);
constexpr auto kLong4 = Int32("Long4", 444);
constexpr auto kLong5 = Int32("Long5", 448);
constexpr auto kLong6 = Int32("Long6", 452);
// Takes the two bytes 456 and 457, as the flags begin at 458.
constexpr auto kNetworks = Membership("Networks", 456);
// The names in the list are the keys that Bit looks up below, so renaming a flag has to be done in
// both places.
constexpr auto kFlagsLow =
    FlagByte("Flags0-7", 458, {"Flag0", "Flag1", "Flag2", "Flag3", "Flag4", "Flag5", "Flag6", "Flag7"});
constexpr auto kFlagsHigh = FlagByte("Flags8-9", 459, {"Flag8", "Flag9"});
constexpr auto kSpare = Spare("Spare", 460, 8);
// Carries the layout from 468 to 468 + 556 = 1024, the end of the record. A new field taken out of
// this space has to reduce the width by its own size.
constexpr auto kFiller = Filler("Filler", 468, 556);

// A field constant missing here would still work in its own getter and setter, but the unit and
// the generic view would not know it.
constexpr Field kLayout[] = {
    kName,          kText1,  kText2,  kText3,  kText4,    kText5,    kText6,         kText7, kText8, kText9,
    kText10,        kText11, kText12, kText13, kText14,   kInt1,     kSecurityLevel, kInt2,  kInt3,  kSavedConference,
    kSavedFileArea, kInt4,   kInt5,   kInt6,   kInt7,     kInt8,     kInt9,          kInt10, kLong1, kLong2,
    kLong3,         kLong4,  kLong5,  kLong6,  kNetworks, kFlagsLow, kFlagsHigh,     kSpare, kFiller};
// Stops the build when TilesRecord rejects the table for this record length, so offsets, widths
// and length have to be changed together.
static_assert(TilesRecord(kLayout, kRecordLength));

// Resolved while compiling, so the accessors carry a ready bit and do no name search at run time.
// Flag8 and Flag9 come from the second flag byte.
constexpr FlagBit kFlag0 = kFlagsLow.Bit("Flag0");
constexpr FlagBit kFlag1 = kFlagsLow.Bit("Flag1");
constexpr FlagBit kFlag2 = kFlagsLow.Bit("Flag2");
constexpr FlagBit kFlag3 = kFlagsLow.Bit("Flag3");
constexpr FlagBit kFlag4 = kFlagsLow.Bit("Flag4");
constexpr FlagBit kFlag5 = kFlagsLow.Bit("Flag5");
constexpr FlagBit kFlag6 = kFlagsLow.Bit("Flag6");
constexpr FlagBit kFlag7 = kFlagsLow.Bit("Flag7");
constexpr FlagBit kFlag8 = kFlagsHigh.Bit("Flag8");
constexpr FlagBit kFlag9 = kFlagsHigh.Bit("Flag9");

// The state shared by the functions below. UINT16_MAX, 65535, is also the largest record number
// their uint16_t parameters can carry.
RecordUnit unit(kFile, "Users", kRecordLength, UINT16_MAX, kLayout);

// Asks the unit for its buffer on each call instead of keeping a copy, so an accessor works on
// what the unit holds at that moment.
Bytes Rec() { return unit.buffer(); }

}  // namespace

// Hands out the same buffer the accessors use, so a field set through the view shows in the
// getters, and the other way round.
UnitView UsersView() { return {&kFile, unit.layout(), unit.buffer()}; }

void UsersOpen() { unit.Open(); }
void UsersClose() { unit.Close(); }
void UsersRead(uint16_t n) { unit.Read(n); }
void UsersWrite(uint16_t n) { unit.Write(n); }
int32_t UsersCount() { return unit.Count(); }
int64_t UsersLength() { return unit.Length(); }
// Works on the length passed in and leaves the unit alone. The division drops an incomplete last
// record: with 1024-byte records, 2500 bytes count as 2, and 1000 bytes as 0.
int32_t UsersCountOf(int64_t length) { return static_cast<int32_t>(length / kUsersRecordLength); }
void UsersOpenRead(uint16_t n) { unit.OpenRead(n); }
void UsersOpenReadShared(uint16_t n) { unit.OpenReadShared(n); }
void UsersWriteClose(uint16_t n) { unit.WriteClose(n); }
void UsersReadOnce(uint16_t n) { unit.ReadOnce(n); }
void UsersWriteOnce(uint16_t n) { unit.WriteOnce(n); }
void UsersInitRecord(uint16_t n) { unit.InitRecord(n); }
bool UsersRecordInFile(uint16_t n) { return unit.RecordInFile(n); }
// The setting is stored under the file, not in the unit, so it is ResetFilePolicies that clears it
// between tests, not the reset of the units.
void UsersKeepFileAsFound(bool kept) { SetKeptAsFound(kFile, kept); }

// The accessor pairs from here on differ only in the constant they pass. Getter and setter of a
// pair have to name the same one, or a value would be written to one field and read from another.
std::string UsersGetName() { return Get(Rec(), kName); }
void UsersSetName(std::string v) { Set(Rec(), kName, v); }
std::string UsersGetText1() { return Get(Rec(), kText1); }
void UsersSetText1(std::string v) { Set(Rec(), kText1, v); }
std::string UsersGetText2() { return Get(Rec(), kText2); }
void UsersSetText2(std::string v) { Set(Rec(), kText2, v); }
std::string UsersGetText3() { return Get(Rec(), kText3); }
void UsersSetText3(std::string v) { Set(Rec(), kText3, v); }
std::string UsersGetText4() { return Get(Rec(), kText4); }
void UsersSetText4(std::string v) { Set(Rec(), kText4, v); }
std::string UsersGetText5() { return Get(Rec(), kText5); }
void UsersSetText5(std::string v) { Set(Rec(), kText5, v); }
std::string UsersGetText6() { return Get(Rec(), kText6); }
void UsersSetText6(std::string v) { Set(Rec(), kText6, v); }
std::string UsersGetText7() { return Get(Rec(), kText7); }
void UsersSetText7(std::string v) { Set(Rec(), kText7, v); }
std::string UsersGetText8() { return Get(Rec(), kText8); }
void UsersSetText8(std::string v) { Set(Rec(), kText8, v); }
std::string UsersGetText9() { return Get(Rec(), kText9); }
void UsersSetText9(std::string v) { Set(Rec(), kText9, v); }
std::string UsersGetText10() { return Get(Rec(), kText10); }
void UsersSetText10(std::string v) { Set(Rec(), kText10, v); }
std::string UsersGetText11() { return Get(Rec(), kText11); }
void UsersSetText11(std::string v) { Set(Rec(), kText11, v); }
std::string UsersGetText12() { return Get(Rec(), kText12); }
void UsersSetText12(std::string v) { Set(Rec(), kText12, v); }
std::string UsersGetText13() { return Get(Rec(), kText13); }
void UsersSetText13(std::string v) { Set(Rec(), kText13, v); }
std::string UsersGetText14() { return Get(Rec(), kText14); }
void UsersSetText14(std::string v) { Set(Rec(), kText14, v); }
int16_t UsersGetInt1() { return Get(Rec(), kInt1); }
void UsersSetInt1(int16_t v) { Set(Rec(), kInt1, v); }
int16_t UsersGetSecurityLevel() { return Get(Rec(), kSecurityLevel); }
void UsersSetSecurityLevel(int16_t v) { Set(Rec(), kSecurityLevel, v); }
int16_t UsersGetInt2() { return Get(Rec(), kInt2); }
void UsersSetInt2(int16_t v) { Set(Rec(), kInt2, v); }
int16_t UsersGetInt3() { return Get(Rec(), kInt3); }
void UsersSetInt3(int16_t v) { Set(Rec(), kInt3, v); }
int16_t UsersGetSavedConference() { return Get(Rec(), kSavedConference); }
void UsersSetSavedConference(int16_t v) { Set(Rec(), kSavedConference, v); }
int16_t UsersGetSavedFileArea() { return Get(Rec(), kSavedFileArea); }
void UsersSetSavedFileArea(int16_t v) { Set(Rec(), kSavedFileArea, v); }
int16_t UsersGetInt4() { return Get(Rec(), kInt4); }
void UsersSetInt4(int16_t v) { Set(Rec(), kInt4, v); }
int16_t UsersGetInt5() { return Get(Rec(), kInt5); }
void UsersSetInt5(int16_t v) { Set(Rec(), kInt5, v); }
int16_t UsersGetInt6() { return Get(Rec(), kInt6); }
void UsersSetInt6(int16_t v) { Set(Rec(), kInt6, v); }
int16_t UsersGetInt7() { return Get(Rec(), kInt7); }
void UsersSetInt7(int16_t v) { Set(Rec(), kInt7, v); }
int16_t UsersGetInt8() { return Get(Rec(), kInt8); }
void UsersSetInt8(int16_t v) { Set(Rec(), kInt8, v); }
int16_t UsersGetInt9() { return Get(Rec(), kInt9); }
void UsersSetInt9(int16_t v) { Set(Rec(), kInt9, v); }
int16_t UsersGetInt10() { return Get(Rec(), kInt10); }
void UsersSetInt10(int16_t v) { Set(Rec(), kInt10, v); }
int32_t UsersGetLong1() { return Get(Rec(), kLong1); }
void UsersSetLong1(int32_t v) { Set(Rec(), kLong1, v); }
int32_t UsersGetLong2() { return Get(Rec(), kLong2); }
void UsersSetLong2(int32_t v) { Set(Rec(), kLong2, v); }
int32_t UsersGetLong3() { return Get(Rec(), kLong3); }
void UsersSetLong3(int32_t v) { Set(Rec(), kLong3, v); }
int32_t UsersGetLong4() { return Get(Rec(), kLong4); }
void UsersSetLong4(int32_t v) { Set(Rec(), kLong4, v); }
int32_t UsersGetLong5() { return Get(Rec(), kLong5); }
void UsersSetLong5(int32_t v) { Set(Rec(), kLong5, v); }
int32_t UsersGetLong6() { return Get(Rec(), kLong6); }
void UsersSetLong6(int32_t v) { Set(Rec(), kLong6, v); }
// Besides the field it takes the index of a network, since one field holds the memberships
// together. Its signature is also what NetworkNameList is given below.
int UsersGetNetwork(int16_t i) { return Get(Rec(), kNetworks, i); }
void UsersSetNetwork(int16_t i, int v) { Set(Rec(), kNetworks, i, v); }
// Flag0 to Flag7 share the byte at 458, and Flag8 and Flag9 the one at 459; the constant selects
// both byte and bit.
int UsersGetFlag0() { return Get(Rec(), kFlag0); }
void UsersSetFlag0(int v) { Set(Rec(), kFlag0, v); }
int UsersGetFlag1() { return Get(Rec(), kFlag1); }
void UsersSetFlag1(int v) { Set(Rec(), kFlag1, v); }
int UsersGetFlag2() { return Get(Rec(), kFlag2); }
void UsersSetFlag2(int v) { Set(Rec(), kFlag2, v); }
int UsersGetFlag3() { return Get(Rec(), kFlag3); }
void UsersSetFlag3(int v) { Set(Rec(), kFlag3, v); }
int UsersGetFlag4() { return Get(Rec(), kFlag4); }
void UsersSetFlag4(int v) { Set(Rec(), kFlag4, v); }
int UsersGetFlag5() { return Get(Rec(), kFlag5); }
void UsersSetFlag5(int v) { Set(Rec(), kFlag5, v); }
int UsersGetFlag6() { return Get(Rec(), kFlag6); }
void UsersSetFlag6(int v) { Set(Rec(), kFlag6, v); }
int UsersGetFlag7() { return Get(Rec(), kFlag7); }
void UsersSetFlag7(int v) { Set(Rec(), kFlag7, v); }
int UsersGetFlag8() { return Get(Rec(), kFlag8); }
void UsersSetFlag8(int v) { Set(Rec(), kFlag8, v); }
int UsersGetFlag9() { return Get(Rec(), kFlag9); }
void UsersSetFlag9(int v) { Set(Rec(), kFlag9, v); }

// Passes the getter itself as the source of memberships, so the list describes the user now in the
// buffer, unwritten changes included.
std::string UsersNetworkList() { return NetworkNameList(UsersGetNetwork); }

}  // namespace boarddata
