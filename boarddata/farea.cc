// The file-area unit and its record layout.
#include "boarddata/farea.h"

#include "boarddata/board_files.h"
#include "boarddata/file_unit.h"
#include "boarddata/record_layout.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Maps the 4096-byte file-area record onto named fields and passes whole records between the file
// and one shared buffer. RecordUnit does the opening, reading and writing by record number,
// counted from 1, so record 2 starts at byte 4096. The getters and setters see just the buffer,
// which holds one record at a time. To change a record, read it, set fields, then write it under
// the same number, since each call takes the number afresh.
constexpr const BoardFile& kFile = kFAreaFile;
constexpr int32_t kRecordLength = kFAreaRecordLength;

// The layout: each field by name and offset, texts and spare bytes with their width.
constexpr auto kName = Text("Name", 0, 41);
// The width includes the closing NUL, which leaves room for 80 characters.
constexpr auto kText1 = Text("Text1", 41, 81);
constexpr auto kText2 = Text("Text2", 122, 81);
constexpr auto kText3 = Text("Text3", 203, 81);
constexpr auto kText4 = Text("Text4", 284, 81);
constexpr auto kText5 = Text("Text5", 365, 81);
// Items count from 1, item i at 446 + 81 * (i - 1): item 10 starts at 1175 and ends where
// SecurityLevel1 begins, at 1256.
constexpr auto kTextList = TextList("TextList", 446, 81, 10);
constexpr auto kSecurityLevel1 = Int16("SecurityLevel1", 1256);
constexpr auto kSecurityLevel2 = Int16("SecurityLevel2", 1258);
constexpr auto kSwitch = Int16("Switch", 1260).Accepting(0, 1);
// Names run from bit 0 upwards, so Private is mask 1 and Flag4 mask 16; the upper three bits have
// no name.
constexpr auto kFlags = FlagByte("Flags", 1262, {"Private", "Flag1", "Flag2", "Flag3", "Flag4"});
constexpr auto kSpare = Spare("Spare", 1263, 9);
constexpr auto kExtra = Int16("Extra", 1272);
// Runs to the record's end, 1274 + 2822 = 4096. FAreaInitRecord fills it like a text, with a NUL
// and then spaces, while Spare becomes zeros.
constexpr auto kFiller = Filler("Filler", 1274, 2822);

constexpr Field kLayout[] = {kName,           kText1,          kText2,  kText3, kText4, kText5, kTextList,
                             kSecurityLevel1, kSecurityLevel2, kSwitch, kFlags, kSpare, kExtra, kFiller};
static_assert(TilesRecord(kLayout, kRecordLength));

constexpr FlagBit kPrivate = kFlags.Bit("Private");
constexpr FlagBit kFlag1 = kFlags.Bit("Flag1");
constexpr FlagBit kFlag2 = kFlags.Bit("Flag2");
constexpr FlagBit kFlag3 = kFlags.Bit("Flag3");
constexpr FlagBit kFlag4 = kFlags.Bit("Flag4");

// INT16_MAX is also the largest record number the int16_t parameters below can pass.
RecordUnit unit(kFile, "FArea", kRecordLength, INT16_MAX, kLayout);

Bytes Rec() { return unit.buffer(); }

}  // namespace

UnitView FAreaView() { return {&kFile, unit.layout(), unit.buffer()}; }

void FAreaOpen() { unit.Open(); }
void FAreaClose() { unit.Close(); }
void FAreaRead(int16_t n) { unit.Read(n); }
void FAreaWrite(int16_t n) { unit.Write(n); }
// Needs the file open and throws BoardFileError otherwise.
int32_t FAreaCount() { return unit.Count(); }
int64_t FAreaLengthSeen() { return unit.LengthSeen(); }
// Works on the given length alone, with no file open. The division drops an incomplete last
// record: 10000 bytes give 2.
int32_t FAreaCountOf(int64_t length) { return static_cast<int32_t>(length / kFAreaRecordLength); }
void FAreaOpenRead(int16_t n) { unit.OpenRead(n); }
void FAreaOpenReadShared(int16_t n) { unit.OpenReadShared(n); }
// The number decides where the buffer goes: FAreaOpenRead(2) followed by a write to 3 would put a
// copy of record 2 in record 3.
void FAreaWriteClose(int16_t n) { unit.WriteClose(n); }
void FAreaReadOnce(int16_t n) { unit.ReadOnce(n); }
void FAreaWriteOnce(int16_t n) { unit.WriteOnce(n); }
// Needs the file open, and replaces the old contents of record n with empty values.
void FAreaInitRecord(int16_t n) { unit.InitRecord(n); }

std::string FAreaGetName() { return Get(Rec(), kName); }
// Rewrites all 41 bytes: the text, a NUL, then spaces, so no rest of a longer old name remains.
void FAreaSetName(std::string v) { Set(Rec(), kName, v); }
std::string FAreaGetText1() { return Get(Rec(), kText1); }
void FAreaSetText1(std::string v) { Set(Rec(), kText1, v); }
std::string FAreaGetText2() { return Get(Rec(), kText2); }
void FAreaSetText2(std::string v) { Set(Rec(), kText2, v); }
std::string FAreaGetText3() { return Get(Rec(), kText3); }
void FAreaSetText3(std::string v) { Set(Rec(), kText3, v); }
std::string FAreaGetText4() { return Get(Rec(), kText4); }
void FAreaSetText4(std::string v) { Set(Rec(), kText4, v); }
std::string FAreaGetText5() { return Get(Rec(), kText5); }
void FAreaSetText5(std::string v) { Set(Rec(), kText5, v); }
std::string FAreaGetTextList(int16_t i) { return Get(Rec(), kTextList, i); }
void FAreaSetTextList(int16_t i, std::string v) { Set(Rec(), kTextList, i, v); }
int16_t FAreaGetSecurityLevel1() { return Get(Rec(), kSecurityLevel1); }
void FAreaSetSecurityLevel1(int16_t v) { Set(Rec(), kSecurityLevel1, v); }
int16_t FAreaGetSecurityLevel2() { return Get(Rec(), kSecurityLevel2); }
void FAreaSetSecurityLevel2(int16_t v) { Set(Rec(), kSecurityLevel2, v); }
int16_t FAreaGetSwitch() { return Get(Rec(), kSwitch); }
void FAreaSetSwitch(int16_t v) { Set(Rec(), kSwitch, v); }
int FAreaGetPrivate() { return Get(Rec(), kPrivate); }
void FAreaSetPrivate(int v) { Set(Rec(), kPrivate, v); }
int FAreaGetFlag1() { return Get(Rec(), kFlag1); }
void FAreaSetFlag1(int v) { Set(Rec(), kFlag1, v); }
int FAreaGetFlag2() { return Get(Rec(), kFlag2); }
void FAreaSetFlag2(int v) { Set(Rec(), kFlag2, v); }
int FAreaGetFlag3() { return Get(Rec(), kFlag3); }
void FAreaSetFlag3(int v) { Set(Rec(), kFlag3, v); }
int FAreaGetFlag4() { return Get(Rec(), kFlag4); }
void FAreaSetFlag4(int v) { Set(Rec(), kFlag4, v); }
int16_t FAreaGetExtra() { return Get(Rec(), kExtra); }
void FAreaSetExtra(int16_t v) { Set(Rec(), kExtra, v); }

}  // namespace boarddata
