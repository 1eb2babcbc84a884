// The facts a drop file gives beside the four items the kit acts on: the
// caller's security level, user number and location, the board's and the
// sysop's names, the emulation and the time used. Each text format's lines
// for them are one row of a table; PCBOARD.SYS and TRIBBS.SYS, whose
// positions depend on the layout found, have theirs beside their readers.
#include "doorkit/cp437.h"
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The lines of one text format that hold a fact; 0 where it has none.
struct FactLines {
  DropFormat format;
  int security_level;
  int user_number;
  int location;
  int board_name;
  int sysop_name;
  int sysop_last_name;  // DORINFOx.DEF keeps the sysop's first and last name apart
  int board_software;
};

constexpr FactLines kFactLines[] = {
    {DropFormat::kDoorSys, 15, 26, 11, 0, 35, 0, 0},
    {DropFormat::kDoor32Sys, 8, 5, 0, 0, 0, 0, 4},
    {DropFormat::kDorinfoDef, 11, 0, 9, 1, 2, 3, 0},
    {DropFormat::kCallinfoBbs, 4, 8, 3, 0, 0, 0, 0},
    // Lines 22 and 23 only where line 20 can be trusted (below).
    {DropFormat::kChainTxt, 11, 1, 0, 22, 23, 0, 0},
    {DropFormat::kSfdoorsDat, 11, 1, 32, 0, 0, 0, 0},
};

const FactLines* LinesOf(DropFormat format) {
  for (const FactLines& lines : kFactLines) {
    if (lines.format == format) return &lines;
  }
  return nullptr;
}

// Whether a file's lines sit where its format puts them: the same checks
// its reader makes before it trusts a line.
bool LayoutHolds(DropFormat format, const DropText& text) {
  switch (format) {
    case DropFormat::kDoorSys: return ComPort(text.Text(1)).has_value();
    case DropFormat::kCallinfoBbs: return FlagField(text.Text(6), "COLOR", "MONO").has_value();
    default: return true;
  }
}

// The emulation where a format's own line names a finer one than its ANSI
// flag: DOOR32.SYS line 10 and DOOR.SYS "RIP" on line 20; nullopt elsewhere.
std::optional<Emulation> EmulationOf(DropFormat format, const DropText& text) {
  if (format == DropFormat::kDoor32Sys) {
    const std::optional<int64_t> value = text.Number(10);
    if (!value || *value < 0) return std::nullopt;
    // 4 is "Max Graphics", which falls back to ANSI as any higher value.
    constexpr Emulation kByValue[] = {Emulation::kPlain, Emulation::kAnsi, Emulation::kAvatar, Emulation::kRip};
    return *value < 4 ? kByValue[*value] : Emulation::kAnsi;
  }
  if (format == DropFormat::kDoorSys && ComPort(text.Text(1)) && UpperCaseCp437(text.Text(20)) == "RIP") {
    return Emulation::kRip;
  }
  return std::nullopt;
}

std::optional<int64_t> SecondsUsed(DropFormat format, const DropText& text) {
  if (format == DropFormat::kChainTxt) {
    const std::optional<int64_t> used = text.Number(25);
    return used && *used >= 0 ? used : std::nullopt;
  }
  if (format == DropFormat::kSfdoorsDat) {
    // Seconds after midnight when the door was entered and at logon; a call
    // across midnight entered the door "before" it logged on.
    const std::optional<int64_t> door = text.Number(8);
    const std::optional<int64_t> logon = text.Number(15);
    if (!door || !logon || *door < 0 || *logon < 0 || *door >= kSecondsPerDay || *logon >= kSecondsPerDay) {
      return std::nullopt;
    }
    return *door >= *logon ? *door - *logon : *door + kSecondsPerDay - *logon;
  }
  return std::nullopt;
}

DropFileFacts ReadTextFacts(DropFormat format, std::string_view bytes) {
  const DropText text(bytes);
  DropFileFacts facts;
  facts.emulation = EmulationOf(format, text);
  const FactLines* lines = LinesOf(format);
  if (!lines || !LayoutHolds(format, text)) return facts;
  // A fact's line 0 is no line, which DropText reads as empty.
  facts.security_level = CountField(text.Number(lines->security_level));
  facts.user_number = CountField(text.Number(lines->user_number));
  facts.location = text.Text(lines->location);
  facts.board_software = text.Text(lines->board_software);
  // CHAIN.TXT's lines after 20 are the board's only when line 20 is the
  // speed or KB, as its reader checks.
  const bool tail_holds = format != DropFormat::kChainTxt || text.Number(20) || UpperCaseCp437(text.Text(20)) == "KB";
  if (tail_holds) {
    facts.board_name = text.Text(lines->board_name);
    facts.sysop_name = text.Text(lines->sysop_name);
    if (const std::string last = text.Text(lines->sysop_last_name); !last.empty()) facts.sysop_name += " " + last;
    facts.seconds_used = SecondsUsed(format, text);
  }
  return facts;
}

}  // namespace

DropFileFacts ReadDropFileFacts(DropFormat format, std::string_view bytes) {
  return ReadDropFileFacts(format, bytes, ReadDropFile(format, bytes));
}

DropFileFacts ReadDropFileFacts(DropFormat format, std::string_view bytes, const DropFileInfo& info) {
  DropFileFacts facts;
  switch (format) {
    case DropFormat::kPcboardSys:
    case DropFormat::kUsersSys: facts = ReadPcboardFacts(bytes); break;
    case DropFormat::kTribbsSys: facts = ReadTribbsFacts(bytes); break;
    case DropFormat::kAuntieSys:
    case DropFormat::kUbbsSys:
    case DropFormat::kStandardSys: break;
    default: facts = ReadTextFacts(format, bytes); break;
  }
  // Every format's emulation is the one its ANSI flag gives, save where a
  // text format's line has named a finer one (EmulationOf).
  if (!facts.emulation && info.ansi) facts.emulation = *info.ansi ? Emulation::kAnsi : Emulation::kPlain;
  return facts;
}

}  // namespace doorkit
