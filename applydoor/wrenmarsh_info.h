// What wrnms says for --help and --version.
#ifndef APPLYDOOR_WRENMARSH_INFO_H_
#define APPLYDOOR_WRENMARSH_INFO_H_

#include "doorcommon/program_info.h"

namespace applydoor {

const doorcommon::ProgramInfo& WrenmarshInfo();

}  // namespace applydoor

#endif  // APPLYDOOR_WRENMARSH_INFO_H_
