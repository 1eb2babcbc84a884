// What wrnfd says for --help and --version.
#ifndef WRENFIELD_WRENFIELD_INFO_H_
#define WRENFIELD_WRENFIELD_INFO_H_

#include "doorcommon/program_info.h"

namespace wrenfield {

const doorcommon::ProgramInfo& WrenfieldInfo();

}  // namespace wrenfield

#endif  // WRENFIELD_WRENFIELD_INFO_H_
