// Letter case as the board sees it. DOS names and the board's command lines
// have no case: the board upper-cases a-z and the seven accented pairs of code
// page 437, and a name on a case-sensitive Linux file system matches another
// when both upper-case to the same bytes. The kit and the data-file library
// both find files this way, so the rule lives here once.
#ifndef BASE_LETTER_CASE_H_
#define BASE_LETTER_CASE_H_

#include <string>
#include <string_view>

namespace base {

// Upper-cases a-z and the seven accented pairs of code page 437 that the board
// upper-cases (ae, oe, ue umlauts, e acute, n tilde, a ring, c cedilla). Every
// other byte is kept, so the result has the length of the input.
std::string UpperCaseCp437(std::string_view text);

// True when a and b upper-case to the same bytes.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace base

#endif  // BASE_LETTER_CASE_H_
