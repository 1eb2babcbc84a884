// wrnms: the Wrenmarsh door program.
#include "applydoor/wrenmarsh.h"
#include "applydoor/wrenmarsh_info.h"
#include "doorcommon/program_info.h"
#include "doorcommon/startup.h"
#include "doorkit/program.h"

int main(int argc, char** argv) {
  // --help and --version are answered before the kit sees the command line.
  if (const auto answered = doorcommon::AnswerInfoRequest(argc, argv, applydoor::WrenmarshInfo)) {
    return *answered;
  }
  return doorkit::RunProgram([&] { applydoor::RunWrenmarsh(doorcommon::CommandTail(argc, argv)); });
}
