// A stand-in for a logon that makes the system calls it is given and does
// nothing else: no configuration to parse, no drop file to read, no kit, no
// board-file library. wrnms_start_bench hands it the calls one `wrnms` run
// made (taken from strace) and times it beside the door and the trivial
// program, so the door's time splits into what its calls cost and what its
// own work costs: the floor a logon making those calls cannot go below.
//
//   logon_floor STEP...
//
// Each step is one word: a letter for the call, then its numbers after
// commas, a path last (it may hold commas itself):
//   o,r|w|d,PATH  open (read, read and write, a directory)    c,FD  close
//   r,FD,LENGTH   read        w,FD,LENGTH   write        d,FD,LENGTH  list
//   p,FD,LENGTH,OFFSET  pread        q,FD,LENGTH,OFFSET  pwrite
//   l,FD,r|w,START,LENGTH  lock      s,FD  fstat      f,FD  fstatfs
//   t,FD  terminal settings          g,NUMBER  a signal's handler
// One word a step and one letter a call keep what the stand-in itself does
// (its arguments copied in, then read) small beside the calls it makes.
// Descriptors are the numbers the traced run had; the opens, made in the
// same order, give the same ones. What is written is zeros: the bench puts
// the files back before each door run.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void OnSignal(int) {}

// The number after the comma at `*text`, leaving `*text` after it.
long Next(const char*& text) {
  char* end = nullptr;
  const long value = std::strtol(text + 1, &end, 10);
  text = end;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  alignas(dirent64) static char buffer[65536];
  for (int i = 1; i < argc; ++i) {
    const char* step = argv[i];
    const char call = step[0];
    const char* rest = step + 1;
    if (call == 'o') {
      const char mode = rest[1];
      const int flags = mode == 'w' ? O_RDWR : mode == 'd' ? O_RDONLY | O_DIRECTORY : O_RDONLY;
      open(rest + 3, flags | O_CLOEXEC);
      continue;
    }
    if (call == 'g') {
      struct sigaction action {};
      action.sa_handler = OnSignal;
      sigaction(static_cast<int>(Next(rest)), &action, nullptr);
      continue;
    }
    const int fd = static_cast<int>(Next(rest));
    switch (call) {
      case 'c': close(fd); break;
      case 'r': static_cast<void>(read(fd, buffer, static_cast<size_t>(Next(rest)))); break;
      case 'w': static_cast<void>(write(fd, buffer, static_cast<size_t>(Next(rest)))); break;
      case 'd': syscall(SYS_getdents64, fd, buffer, static_cast<size_t>(Next(rest))); break;
      case 'p': {
        const size_t length = static_cast<size_t>(Next(rest));
        static_cast<void>(pread(fd, buffer, length, Next(rest)));
        break;
      }
      case 'q': {
        const size_t length = static_cast<size_t>(Next(rest));
        std::memset(buffer, 0, length);
        static_cast<void>(pwrite(fd, buffer, length, Next(rest)));
        break;
      }
      case 'l': {
        struct flock lock {};
        lock.l_type = rest[1] == 'w' ? F_WRLCK : F_RDLCK;
        rest += 2;
        lock.l_whence = SEEK_SET;
        lock.l_start = Next(rest);
        lock.l_len = Next(rest);
        fcntl(fd, F_OFD_SETLK, &lock);
        break;
      }
      case 's': {
        struct stat status;
        fstat(fd, &status);
        break;
      }
      case 'f': {
        struct statfs status;
        fstatfs(fd, &status);
        break;
      }
      case 't': {
        termios settings;
        ioctl(fd, TCGETS, &settings);
        break;
      }
      default: _exit(2);
    }
  }
  _exit(0);
}
