// Text as the board's DOS-born files and callers have it: lines end in
// CR LF, and a ^Z (0x1A) ends a file. Every reader of a text file — the
// configuration, the drop files, the screens, the doors' lists — cuts and
// splits it here, so they all agree on where the text and its lines end.
#ifndef DOORKIT_DOS_TEXT_H_
#define DOORKIT_DOS_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

// CR LF.
extern const std::string CrLf;

// The text before its first ^Z, where DOS text ends; all of it when it has
// none.
std::string_view UpToControlZ(std::string_view text);

// Where a line ends.
enum class LineEnds {
  // CR LF, LF CR, a lone CR or a lone LF, each one line end, so files saved
  // on DOS, on Linux and by editors that write the pair the other way round
  // read alike.
  kCrOrLf,
  // LF alone, the one CR right before it (or before the end of the text)
  // dropped; any other CR stays in its line. The drop files, whose fields
  // are found by line number, are read so.
  kLf,
};

// The lines of a text up to its first ^Z, one at a time, as views into the
// text (which must outlive them): no line is copied, so a reader that keeps
// few of them, or none, pays for no others. A last line without a line end
// counts; a line end at the very end of the text starts no further line, so
// "" has no lines and "\n" one empty one.
//
//   DosLines lines(text);
//   for (std::string_view line; lines.Next(line);) ...
class DosLines {
 public:
  explicit DosLines(std::string_view text, LineEnds ends = LineEnds::kCrOrLf);

  // The next line into `line`; false, `line` untouched, after the last.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
  LineEnds ends_;
  bool done_;
};

// The lines of the text as DosLines gives them, copied, at most `most` of
// them.
std::vector<std::string> SplitDosLines(std::string_view text, LineEnds ends = LineEnds::kCrOrLf,
                                       size_t most = SIZE_MAX);

// Whether the text is UTF-16, as an editor saves "Unicode" text: it opens
// with a byte order mark (FF FE or FE FF), or every other byte of its
// opening is a NUL (ASCII text as UTF-16 without a mark). A reader of a DOS
// text file finds none of its keys or lines in such a file, so it says
// this instead of what it failed to find.
bool LooksLikeUtf16(std::string_view text);

// "<path> is saved as UTF-16 ("Unicode"); save it as plain text (ASCII or
// code page 437)": the one line for a file LooksLikeUtf16 finds.
std::string Utf16Refusal(std::string_view path);

}  // namespace doorkit

#endif  // DOORKIT_DOS_TEXT_H_
