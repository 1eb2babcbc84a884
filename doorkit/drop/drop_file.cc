// Choosing the drop-file format by name, and its reader.
#include "doorkit/drop_file.h"

#include "doorkit/cp437.h"
#include "doorkit/drop/drop_readers.h"

namespace doorkit {
namespace {

// One table serves both directions: DropFormatForName looks for the name inside a file name, and
// DropFormatName hands it back for display.
struct FormatName {
  DropFormat format;
  std::string_view name;  // as it stands in a file name, in capitals
};

// In the order they are tested; no name is part of another.
constexpr FormatName kFormatNames[] = {
    {DropFormat::kPcboardSys, "PCBOARD.SYS"},   {DropFormat::kUsersSys, "USERS.SYS"},
    {DropFormat::kAuntieSys, "AUNTIE.SYS"},     {DropFormat::kDorinfoDef, "DORINFO"},
    {DropFormat::kCallinfoBbs, "CALLINFO.BBS"}, {DropFormat::kDoorSys, "DOOR.SYS"},
    {DropFormat::kChainTxt, "CHAIN.TXT"},       {DropFormat::kUbbsSys, "UBBS.SYS"},
    {DropFormat::kSfdoorsDat, "SFDOORS.DAT"},   {DropFormat::kTribbsSys, "TRIBBS.SYS"},
    {DropFormat::kStandardSys, "STANDARD.SYS"}, {DropFormat::kDoor32Sys, "DOOR32.SYS"},
};

}  // namespace

// The match is a substring search on what follows the last '/', so "NODE2DOOR.SYS" is a DOOR.SYS,
// while "/bbs/door.sys.d/info.txt" is searched as "INFO.TXT" and gives nullopt.
std::optional<DropFormat> DropFormatForName(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string name = UpperCaseCp437(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (const FormatName& entry : kFormatNames) {
    const size_t at = name.find(entry.name);
    if (at == std::string::npos) continue;
    // DORINFO needs its ".DEF" after it: "DORINFO1.DEF", "DORINFOA.DEF".
    if (entry.format == DropFormat::kDorinfoDef && name.find(".DEF", at + entry.name.size()) == std::string::npos) {
      continue;
    }
    return entry.format;
  }
  return std::nullopt;
}

// DORINFO is answered before the table is searched, because its entry holds only the stem used for
// matching. The view returned points at a string literal and so stays valid.
std::string_view DropFormatName(DropFormat format) {
  if (format == DropFormat::kDorinfoDef) return "DORINFOx.DEF";
  for (const FormatName& entry : kFormatNames) {
    if (entry.format == format) return entry.name;
  }
  return "";
}

// These are the formats that ReadDropFile answers with an empty result, so a format given a reader
// there must leave this list too.
bool HasKnownLayout(DropFormat format) {
  return format != DropFormat::kAuntieSys && format != DropFormat::kUbbsSys && format != DropFormat::kStandardSys;
}

// A format without a reader gives the same default result as a file nothing could be read from.
// HasKnownLayout tells the two apart.
DropFileInfo ReadDropFile(DropFormat format, std::string_view bytes) {
  switch (format) {
    case DropFormat::kPcboardSys:
    case DropFormat::kUsersSys: return ReadPcboardSys(bytes);
    case DropFormat::kDorinfoDef: return ReadDorinfoDef(bytes);
    case DropFormat::kCallinfoBbs: return ReadCallinfoBbs(bytes);
    case DropFormat::kDoorSys: return ReadDoorSys(bytes);
    case DropFormat::kChainTxt: return ReadChainTxt(bytes);
    case DropFormat::kSfdoorsDat: return ReadSfdoorsDat(bytes);
    case DropFormat::kTribbsSys: return ReadTribbsSys(bytes);
    case DropFormat::kDoor32Sys: return ReadDoor32Sys(bytes);
    case DropFormat::kAuntieSys:
    case DropFormat::kUbbsSys:
    case DropFormat::kStandardSys: break;
  }
  return {};
}

}  // namespace doorkit
