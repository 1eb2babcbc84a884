// wrnfd: the Wrenfield door program.
#include "doorcommon/startup.h"
#include "doorkit/program.h"
#include "savedoor/wrenfield.h"

int main(int argc, char** argv) {
  return doorkit::RunProgram([&] { savedoor::RunWrenfield(doorcommon::CommandTail(argc, argv)); });
}
