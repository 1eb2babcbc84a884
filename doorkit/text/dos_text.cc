// Text as DOS files have it.
#include "doorkit/dos_text.h"

namespace doorkit {

const std::string CrLf = "\r\n";

}  // namespace doorkit
