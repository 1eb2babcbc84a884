// What wrnms says for --help and --version.
#ifndef WRENMARSH_WRENMARSH_INFO_H_
#define WRENMARSH_WRENMARSH_INFO_H_

#include "doorcommon/program_info.h"

namespace wrenmarsh {

const doorcommon::ProgramInfo& WrenmarshInfo();

}  // namespace wrenmarsh

#endif  // WRENMARSH_WRENMARSH_INFO_H_
