// The real file system: the one place where the kit and the board library
// make their file system calls (open, close, fstat, stat, lstat, pread,
// pwrite, read, write, fcntl(F_OFD_SETLK), opendir/readdir/closedir, mkdir,
// unlink, getcwd, chdir, fstatfs, posix_fadvise, fdatasync).
#ifndef FILESEAM_SYSTEM_FILE_SYSTEM_H_
#define FILESEAM_SYSTEM_FILE_SYSTEM_H_

#include <cstdint>

#include "fileseam/file_system.h"

namespace fileseam {

// The one real file system of the process.
FileSystem& SystemFileSystem();

// How many calls the real file system has been asked to make, so that a
// test that must run wholly in memory can show it never reached the disk.
uint64_t SystemFileCalls();

}  // namespace fileseam

#endif  // FILESEAM_SYSTEM_FILE_SYSTEM_H_
