// The texts of a failed file call.
#include "fileseam/call_failure.h"

#include <cstring>

namespace fileseam {

std::string CallFailure::Describe() const { return std::string(call) + " " + path + ": " + ErrorText(error); }

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace fileseam
