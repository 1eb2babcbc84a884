// The readable view of the units.
#include "boarddata/inspect.h"

#include <charconv>
#include <cstdio>

#include "base/letter_case.h"
#include "boarddata/coding.h"
#include "boarddata/file_io.h"
#include "boarddata/unit_views.h"

namespace boarddata {
namespace {

// Gives the units' buffers a text form: a table maps each file id to a function returning that
// unit's view, which supplies the file, the layout and the buffer. Both directions walk the same
// layout: FieldTexts turns each field into name and value, and SetFieldFromText finds a field by
// such a name and parses the value back. Parsing finishes before the buffer is touched, so a
// refused value leaves it unchanged. Nothing here reads or writes a record on disk, so the caller
// loads the buffer first and stores it afterwards.
struct FileEntry {
  BoardFileId id;
  UnitView (*view)();
};

// Each BoardFileId needs a row here: ViewOf falls back to the first row for an id it can't find,
// so a new enumerator without one would silently act on the FArea buffer.
constexpr FileEntry kFiles[] = {
    {BoardFileId::kFArea, FAreaView},       {BoardFileId::kMConf, MConfView},
    {BoardFileId::kNetwork, NetworkView},   {BoardFileId::kUsers, UsersView},
    {BoardFileId::kUsersSpf, UsersSpfView}, {BoardFileId::kUsersSpm, UsersSpmView},
    {BoardFileId::kDoorsTmp, DoorsTmpView},
};

UnitView ViewOf(BoardFileId id) {
  for (const FileEntry& entry : kFiles) {
    if (entry.id == id) return entry.view();
  }
  return kFiles[0].view();
}

using base::SameIgnoringCase;

std::string Hex(uint8_t byte) {
  // Two hex digits and the terminating null.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string MembersText(ConstBytes record, const Field& field) {
  std::string text;
  for (int member = 1; member <= 16; ++member) {
    if (GetMember(record, field, member) == 1) {
      if (!text.empty()) text += ", ";
      text += std::to_string(member);
    }
  }
  return text;
}

// Builds the name of a list item, "TextList(3)" for item 3. Listing and setting both use it, so a
// listed name can be passed back as it is.
std::string IndexedName(const Field& field, uint32_t item) {
  return std::string(field.name) + "(" + std::to_string(item) + ")";
}

// Accepts a decimal number only if it fills the whole text: "12x" stops early, and "+5", " 5", an
// empty text or a value beyond 64 bits fails too. A leading minus is allowed.
std::optional<int64_t> ParseNumber(std::string_view text) {
  int64_t value;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Replaces the whole membership, not just the networks listed: "1,3" sets 1 and 3 and clears the
// other fourteen, and "" clears all 16.
SetResult SetMembers(Bytes record, const Field& field, std::string_view list) {
  bool wanted[17] = {};
  size_t start = 0;
  while (start < list.size()) {
    size_t stop = list.find_first_of(", ", start);
    if (stop == std::string_view::npos) stop = list.size();
    // An empty piece is skipped, so the comma and space in "1, 3", the form MembersText produces,
    // count as one separator.
    if (stop > start) {
      std::optional<int64_t> member = ParseNumber(list.substr(start, stop - start));
      if (!member || *member < 1 || *member > 16) return SetResult::kBadValue;
      wanted[*member] = true;
    }
    start = stop + 1;
  }
  // Reached only once the whole list has parsed, so "1,99" changes nothing.
  for (int member = 1; member <= 16; ++member) SetMember(record, field, member, wanted[member] ? 1 : 0);
  return SetResult::kSet;
}

SetResult SetInteger(Bytes record, const Field& field, std::string_view text) {
  std::optional<int64_t> value = ParseNumber(text);
  const int64_t lowest = field.kind == Kind::kInt16 ? INT16_MIN : INT32_MIN;
  const int64_t highest = field.kind == Kind::kInt16 ? INT16_MAX : INT32_MAX;
  // The value must fit both the integer type and the field's own limits, which keeps the narrowing
  // casts below lossless: 40000 for a kInt16 field is refused, not wrapped.
  if (!value || *value < std::max<int64_t>(lowest, field.min) || *value > std::min<int64_t>(highest, field.max)) {
    return SetResult::kBadValue;
  }
  if (field.kind == Kind::kInt16) {
    SetInt16(record, field, static_cast<int16_t>(*value));
  } else {
    SetInt32(record, field, static_cast<int32_t>(*value));
  }
  return SetResult::kSet;
}

}  // namespace

std::optional<BoardFileId> BoardFileNamed(std::string_view name) {
  for (const FileEntry& entry : kFiles) {
    if (SameIgnoringCase(name, entry.view().file->name)) return entry.id;
  }
  return std::nullopt;
}

std::string_view BoardFileName(BoardFileId file) { return ViewOf(file).file->name; }

std::string BoardFilePath(BoardFileId file) { return ResolvedPath(*ViewOf(file).file); }

bool BoardFileExists(BoardFileId file) { return file_io::IsFileOrDirectory(BoardFilePath(file)); }

std::vector<FieldText> FieldTexts(BoardFileId file) {
  const UnitView view = ViewOf(file);
  const ConstBytes record = view.buffer;
  std::vector<FieldText> texts;
  texts.reserve(view.layout.size() * 2);  // most rows give one text; lists and flag bytes more
  for (const Field& field : view.layout) {
    switch (field.kind) {
      case Kind::kText:
        if (field.count == 1) {
          texts.push_back({std::string(field.name), GetText(record, field)});
        } else {
          for (uint32_t item = 1; item <= field.count; ++item) {
            texts.push_back({IndexedName(field, item), GetTextAt(record, field, static_cast<int>(item))});
          }
        }
        break;
      case Kind::kInt16: texts.push_back({std::string(field.name), std::to_string(GetInt16(record, field))}); break;
      case Kind::kInt32: texts.push_back({std::string(field.name), std::to_string(GetInt32(record, field))}); break;
      case Kind::kFlagByte:
        texts.push_back({std::string(field.name), "0x" + Hex(record[field.offset])});
        for (size_t bit = 0; bit < field.bits.size(); ++bit) {
          // Bits without a name get no line, but their state still shows in the raw byte above.
          if (field.bits[bit].empty()) continue;
          texts.push_back(
              {std::string(field.bits[bit]), std::to_string(GetFlag(record, FlagBit{&field, static_cast<int>(bit)}))});
        }
        break;
      case Kind::kMembership: texts.push_back({std::string(field.name), MembersText(record, field)}); break;
      case Kind::kBytes: {
        std::string hex;
        for (uint32_t i = 0; i < field.width; ++i) {
          hex += (i == 0 ? "" : " ") + Hex(record[field.offset + i]);
        }
        texts.push_back({std::string(field.name), hex});
        break;
      }
    }
  }
  return texts;
}

// Names must match exactly, including letter case. Fields without accessor are passed over, so a
// name FieldTexts lists can still give kNoSuchField.
SetResult SetFieldFromText(BoardFileId file, std::string_view name, std::string_view value) {
  const UnitView view = ViewOf(file);
  for (const Field& field : view.layout) {
    if (!field.has_accessor) continue;
    switch (field.kind) {
      case Kind::kText:
        if (field.count == 1 && name == field.name) {
          SetText(view.buffer, field, value);
          return SetResult::kSet;
        }
        for (uint32_t item = 1; field.count > 1 && item <= field.count; ++item) {
          if (name == IndexedName(field, item)) {
            SetTextAt(view.buffer, field, static_cast<int>(item), value);
            return SetResult::kSet;
          }
        }
        break;
      case Kind::kInt16:
      case Kind::kInt32:
        if (name == field.name) return SetInteger(view.buffer, field, value);
        break;
      case Kind::kFlagByte:
        // Only the named bits are compared, never the flag byte's own name, so its 0xNN line can't
        // be set as a whole.
        for (size_t bit = 0; bit < field.bits.size(); ++bit) {
          if (field.bits[bit].empty() || name != field.bits[bit]) continue;
          if (value != "0" && value != "1") return SetResult::kBadValue;
          SetFlag(view.buffer, FlagBit{&field, static_cast<int>(bit)}, value == "1" ? 1 : 0);
          return SetResult::kSet;
        }
        break;
      case Kind::kMembership:
        if (name == field.name) return SetMembers(view.buffer, field, value);
        break;
      case Kind::kBytes: break;
    }
  }
  return SetResult::kNoSuchField;
}

}  // namespace boarddata
