// Program entry of the sysop tool wrnboard.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "boarddata/board_file_error.h"
#include "doorcommon/program_info.h"
#include "tools/board_tool.h"
#include "tools/tool_info.h"

// Arguments reach RunBoardTool without the program name: argv + 1 skips it.
int main(int argc, char** argv) {
  // An answered help or version request ends the program here, before the tool sees its arguments.
  if (const auto answered = doorcommon::AnswerInfoRequest(argc, argv, boardtools::kWrnboardInfo, true)) {
    return *answered;
  }
  try {
    return boardtools::RunBoardTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const boarddata::BoardFileError& e) {
    // Board file errors get their own exit code; others caught below end with 1.
    std::cerr << "wrnboard: " << e.what() << "\n";
    return base::kRunTimeErrorExitCode;
  } catch (const std::exception& e) {
    std::cerr << "wrnboard: " << e.what() << "\n";
    return 1;
  }
}
