// Reading the fields of a text drop file: numbered lines, trimmed, and the
// few value forms boards write (numbers with blanks or a fraction, "COM2:",
// "Y"/"N", "TRUE"/"FALSE"). Shared by every text format's reader.
#ifndef DOORKIT_DROP_TEXT_H_
#define DOORKIT_DROP_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

// Blanks, tabs and NULs removed from both ends.
std::string TrimField(std::string_view text);

// The whole number at the front of the trimmed text: "  2259.58" is 2259,
// "2400 BAUD,N,8,1" is 2400, "-5" is -5. Very long numbers saturate instead
// of overflowing. nullopt when the text does not start with a number.
std::optional<int64_t> LeadingNumber(std::string_view text);

// The port of "COM2", "COM2:" or "com0" (in any case); nullopt for any other
// text.
std::optional<int> ComPort(std::string_view text);

// Time fields: a negative value is no time the board could mean, so it is
// unknown; anything above kMaxSecondsLeft is kMaxSecondsLeft.
std::optional<int64_t> SecondsField(std::optional<int64_t> seconds);
std::optional<int64_t> MinutesField(std::optional<int64_t> minutes);

// A count field (a security level, a user number): a whole number that is no
// negative count and fits an int; nullopt otherwise.
std::optional<int> CountField(std::optional<int64_t> number);

// A yes/no field: `yes` or `no` compared in capitals after trimming; nullopt
// for anything else.
std::optional<bool> FlagField(std::string_view text, std::string_view yes, std::string_view no);

// The lines of a text drop file (DosLines with LineEnds::kLf). Lines end at
// LF, with one CR before it dropped; a last line without LF counts; a ^Z ends
// the file. The lines are views into `bytes`, which must outlive the
// DropText: each reader makes one for the length of its call, and only the
// fields it takes are copied.
class DropText {
 public:
  explicit DropText(std::string_view bytes);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  // Line n (1-based), trimmed; nullopt when the file has fewer lines.
  std::optional<std::string> Line(int n) const;
  // Line n, or "" when the file has fewer lines.
  std::string Text(int n) const { return Line(n).value_or(""); }
  // LeadingNumber of line n.
  std::optional<int64_t> Number(int n) const;

 private:
  std::vector<std::string_view> lines_;
};

}  // namespace doorkit

#endif  // DOORKIT_DROP_TEXT_H_
