// wrnms: the Wrenmarsh door program.
#include "doorcommon/program_info.h"
#include "doorcommon/startup.h"
#include "doorkit/program.h"
#include "wrenmarsh/wrenmarsh.h"
#include "wrenmarsh/wrenmarsh_info.h"

int main(int argc, char** argv) {
  // --help and --version are answered before the kit sees the command line.
  if (const auto answered = doorcommon::AnswerInfoRequest(argc, argv, wrenmarsh::WrenmarshInfo)) {
    return *answered;
  }
  return doorkit::RunProgram([&] { wrenmarsh::RunWrenmarsh(doorcommon::CommandTail(argc, argv)); });
}
