// Fields of text drop files.
#include "doorkit/drop/drop_text.h"

#include <algorithm>

#include "doorkit/cp437.h"
#include "doorkit/dos_text.h"
#include "doorkit/drop_file.h"

namespace doorkit {
namespace {

// NUL counts as a blank because fixed-width binary fields may be padded with it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Far above any time, speed or port a board writes, far below overflow.
constexpr int64_t kNumberCeiling = 1000000000000LL;

}  // namespace

std::string TrimField(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

std::optional<int64_t> LeadingNumber(std::string_view text) {
  const std::string field = TrimField(text);
  size_t i = 0;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  // A lone sign or a word such as "KB" has no digit here and gives nullopt, not zero.
  if (i >= field.size() || !IsDigit(field[i])) return std::nullopt;
  int64_t value = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    // Clamping at each digit keeps the product within ten times the ceiling plus nine, which
    // int64_t holds.
    value = std::min(kNumberCeiling, value * 10 + (field[i] - '0'));
  }
  return negative ? -value : value;
}

std::optional<int> ComPort(std::string_view text) {
  std::string field = UpperCaseCp437(TrimField(text));
  if (!field.starts_with("COM")) return std::nullopt;
  field.erase(0, 3);
  if (field.ends_with(":")) field.pop_back();
  // At most three digits pass, so std::stoi below cannot throw; "COM" alone leaves an empty field.
  if (field.empty() || !std::all_of(field.begin(), field.end(), IsDigit) || field.size() > 3) {
    return std::nullopt;
  }
  return std::stoi(field);
}

std::optional<int64_t> SecondsField(std::optional<int64_t> seconds) {
  // A negative time becomes unknown, not zero.
  if (!seconds || *seconds < 0) return std::nullopt;
  return std::min(*seconds, kMaxSecondsLeft);
}

std::optional<int64_t> MinutesField(std::optional<int64_t> minutes) {
  if (!minutes || *minutes < 0) return std::nullopt;
  // Limiting before the multiplication keeps huge inputs from overflowing.
  return std::min(*minutes, kMaxSecondsLeft / 60) * 60;
}

std::optional<int> CountField(std::optional<int64_t> number) {
  // Unlike a time, a number too large for int is rejected, not clamped.
  if (!number || *number < 0 || *number > 2147483647) return std::nullopt;
  return static_cast<int>(*number);
}

// `yes` and `no` must be given in capitals, since only the text is upper-cased.
std::optional<bool> FlagField(std::string_view text, std::string_view yes, std::string_view no) {
  const std::string field = UpperCaseCp437(TrimField(text));
  if (field == yes) return true;
  if (field == no) return false;
  return std::nullopt;
}

DropText::DropText(std::string_view bytes) {
  // Room for every line at once: a DOOR.SYS has 52.
  lines_.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  // TrimField does not strip a carriage return, so the split has to have removed it.
  DosLines split(bytes, LineEnds::kLf);
  for (std::string_view line; split.Next(line);) lines_.push_back(line);
}

// Lines count from 1; one past the end gives nullopt, while a blank line gives an empty string.
std::optional<std::string> DropText::Line(int n) const {
  if (n < 1 || n > LineCount()) return std::nullopt;
  return TrimField(lines_[static_cast<size_t>(n - 1)]);
}

std::optional<int64_t> DropText::Number(int n) const {
  const std::optional<std::string> line = Line(n);
  return line ? LeadingNumber(*line) : std::nullopt;
}

}  // namespace doorkit
