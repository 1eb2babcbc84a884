// The alias fields of the formats that have one.
#include "doorkit/drop/drop_alias.h"

#include "doorkit/drop/drop_text.h"

namespace doorkit {

std::string DropFileAlias(DropFormat format, std::string_view bytes) {
  const DropText text(bytes);
  switch (format) {
    case DropFormat::kDoor32Sys: return text.Text(7);
    // Only where line 1 is the port, as the reader's standard form.
    case DropFormat::kDoorSys: return ComPort(text.Text(1)) ? text.Text(36) : "";
    case DropFormat::kChainTxt: return text.Text(2);
    default: return "";
  }
}

}  // namespace doorkit
