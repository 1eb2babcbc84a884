// What wrnfd says for --help and --version.
#ifndef SAVEDOOR_WRENFIELD_INFO_H_
#define SAVEDOOR_WRENFIELD_INFO_H_

#include "doorcommon/program_info.h"

namespace savedoor {

const doorcommon::ProgramInfo& WrenfieldInfo();

}  // namespace savedoor

#endif  // SAVEDOOR_WRENFIELD_INFO_H_
