// wrnfd: the Wrenfield door program.
#include "doorcommon/program_info.h"
#include "doorcommon/startup.h"
#include "doorkit/program.h"
#include "wrenfield/wrenfield.h"
#include "wrenfield/wrenfield_info.h"

int main(int argc, char** argv) {
  // --help and --version are answered before the kit sees the command line.
  if (const auto answered = doorcommon::AnswerInfoRequest(argc, argv, wrenfield::WrenfieldInfo)) {
    return *answered;
  }
  return doorkit::RunProgram([&] { wrenfield::RunWrenfield(doorcommon::CommandTail(argc, argv)); });
}
