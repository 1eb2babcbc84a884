// What a path names, alone: the door kit's face (file_names.h) needs this
// one enum, not the whole file seam.
#ifndef FILESEAM_ENTRY_KIND_H_
#define FILESEAM_ENTRY_KIND_H_

namespace fileseam {

// What a path names. kMissing is for answers about a path that is not
// there; a status that was read never has it.
enum class EntryKind { kMissing, kFile, kDirectory, kOther };

}  // namespace fileseam

#endif  // FILESEAM_ENTRY_KIND_H_
