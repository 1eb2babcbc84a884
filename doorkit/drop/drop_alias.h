// The caller's alias or handle, from the drop-file formats that have a field
// for it beside the name: DOOR.SYS (line 36 of the standard form), DOOR32.SYS
// (line 7) and CHAIN.TXT (line 2, the real name being on line 3).
#ifndef DOORKIT_DROP_DROP_ALIAS_H_
#define DOORKIT_DROP_DROP_ALIAS_H_

#include <string>
#include <string_view>

#include "doorkit/drop_file.h"

namespace doorkit {

// The alias from the file's bytes, trimmed; "" for a format without the
// field, a file without the line, or a DOOR.SYS whose layout is not the
// standard one.
std::string DropFileAlias(DropFormat format, std::string_view bytes);

}  // namespace doorkit

#endif  // DOORKIT_DROP_DROP_ALIAS_H_
