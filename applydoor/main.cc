// wrnms: the Wrenmarsh door program.
#include "applydoor/wrenmarsh.h"
#include "doorcommon/startup.h"
#include "doorkit/program.h"

int main(int argc, char** argv) {
  return doorkit::RunProgram([&] { applydoor::RunWrenmarsh(doorcommon::CommandTail(argc, argv)); });
}
