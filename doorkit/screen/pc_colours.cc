// PC attribute bytes in SGR.
#include "doorkit/screen/pc_colours.h"

#include "doorkit/screen/ansi_facts.h"

namespace doorkit {

// Attribute 31 (0x1F) has bit 0x08 set, and its background 1 maps through kAnsiColourOrder to 4,
// giving 0;1;37;44.
std::string SgrForAttribute(int attribute) {
  std::string sgr = "\x1b[0;";
  if (attribute & 0x08) sgr += "1;";
  if (attribute & 0x80) sgr += "5;";
  sgr += "3" + std::to_string(kAnsiColourOrder[attribute & 7]) + ";4" +
         std::to_string(kAnsiColourOrder[(attribute >> 4) & 7]) + "m";
  return sgr;
}

}  // namespace doorkit
