// The reader of each drop-file format, one file each; ReadDropFile chooses
// among them. Every reader is a pure function of the file's bytes.
#ifndef DOORKIT_DROP_READERS_H_
#define DOORKIT_DROP_READERS_H_

#include <string_view>

#include "doorkit/drop_file.h"

namespace doorkit {

DropFileInfo ReadPcboardSys(std::string_view bytes);
DropFileInfo ReadDorinfoDef(std::string_view bytes);
DropFileInfo ReadCallinfoBbs(std::string_view bytes);
DropFileInfo ReadDoorSys(std::string_view bytes);
DropFileInfo ReadChainTxt(std::string_view bytes);
DropFileInfo ReadSfdoorsDat(std::string_view bytes);
DropFileInfo ReadTribbsSys(std::string_view bytes);
DropFileInfo ReadDoor32Sys(std::string_view bytes);

// The facts of the two formats whose positions depend on the layout found,
// all but the emulation, which ReadDropFileFacts takes from the ANSI flag.
DropFileFacts ReadPcboardFacts(std::string_view bytes);
DropFileFacts ReadTribbsFacts(std::string_view bytes);

// ReadDropFileFacts for a file already read: `info` is ReadDropFile(format,
// bytes), which the kit has at logon, so the file is not read twice.
DropFileFacts ReadDropFileFacts(DropFormat format, std::string_view bytes, const DropFileInfo& info);

}  // namespace doorkit

#endif  // DOORKIT_DROP_READERS_H_
