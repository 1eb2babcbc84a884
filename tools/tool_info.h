// What wrnboard says for --help, -h and --version.
#ifndef TOOLS_TOOL_INFO_H_
#define TOOLS_TOOL_INFO_H_

#include "doorcommon/program_info.h"

namespace boardtools {

extern const doorcommon::ProgramInfo kWrnboardInfo;

}  // namespace boardtools

#endif  // TOOLS_TOOL_INFO_H_
