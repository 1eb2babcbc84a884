// PC attribute bytes as the caller's terminal gets them.
#ifndef DOORKIT_PC_COLOURS_H_
#define DOORKIT_PC_COLOURS_H_

#include <string>

namespace doorkit {

// The SGR sequence for a PC attribute byte: reset, bold for a bright
// foreground, blink for the top bit, then foreground and background.
std::string SgrForAttribute(int attribute);

}  // namespace doorkit

#endif  // DOORKIT_PC_COLOURS_H_
