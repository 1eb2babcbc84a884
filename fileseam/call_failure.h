// A failed file call as both layers report it: the call's name ("pread"),
// the path it was made for (the opened path for a descriptor) and errno.
// Every call through a FileSystem that fails is kept as that file system's
// last failure, so a test or a diagnosis can say exactly what failed; the
// error texts the programs write use ErrorText of the errno.
#ifndef FILESEAM_CALL_FAILURE_H_
#define FILESEAM_CALL_FAILURE_H_

#include <string>
#include <string_view>

namespace fileseam {

struct CallFailure {
  std::string_view call;  // a name from CallName(), "" before any failure
  std::string path;
  int error = 0;

  // "<call> <path>: <reason>", for diagnosis.
  std::string Describe() const;
};

// The system's text for an errno value ("No such file or directory").
std::string ErrorText(int error);

}  // namespace fileseam

#endif  // FILESEAM_CALL_FAILURE_H_
