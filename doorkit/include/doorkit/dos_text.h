// Text as the board's DOS-born files and callers have it: lines end in
// CR LF.
#ifndef DOORKIT_DOS_TEXT_H_
#define DOORKIT_DOS_TEXT_H_

#include <string>

namespace doorkit {

// CR LF.
extern const std::string CrLf;

}  // namespace doorkit

#endif  // DOORKIT_DOS_TEXT_H_
