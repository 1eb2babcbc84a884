// wrnfd: the Wrenfield door program.
#include "doorcommon/program_info.h"
#include "doorcommon/startup.h"
#include "doorkit/program.h"
#include "savedoor/wrenfield.h"
#include "savedoor/wrenfield_info.h"

int main(int argc, char** argv) {
  // --help and --version are answered before the kit sees the command line.
  if (const auto answered = doorcommon::AnswerInfoRequest(argc, argv, savedoor::WrenfieldInfo)) {
    return *answered;
  }
  return doorkit::RunProgram([&] { savedoor::RunWrenfield(doorcommon::CommandTail(argc, argv)); });
}
