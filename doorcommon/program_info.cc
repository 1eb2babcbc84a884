// Answering --help and --version.
#include "doorcommon/program_info.h"

#include <cstdio>

#include "base/letter_case.h"

#ifndef DOORS_VERSION
#error "DOORS_VERSION is set by the build from the project's version"
#endif

namespace doorcommon {

namespace {

void WriteOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed here, so the text does not wait in the buffer for the program to end.
  std::fflush(stdout);
}

}  // namespace

std::string_view ProgramVersion() { return DOORS_VERSION; }

std::string VersionText(const ProgramInfo& program) {
  return std::string(program.command) + " (" + std::string(program.description) + ") " + std::string(ProgramVersion()) +
         "\n";
}

std::optional<InfoRequest> InfoRequestOf(int argc, const char* const* argv, bool short_help) {
  // argv[0] is the program's name, so a count of 2 means one argument; it also makes argv[1] safe
  // to read below.
  if (argc != 2) return std::nullopt;
  const std::string word = base::UpperCaseCp437(argv[1]);
  // The long words are compared in upper case, "-h" as typed, so "-H" is not a question.
  if (word == "--HELP" || (short_help && std::string_view(argv[1]) == "-h")) return InfoRequest::kHelp;
  if (word == "--VERSION") return InfoRequest::kVersion;
  return std::nullopt;
}

std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const ProgramInfo& program, bool short_help) {
  const std::optional<InfoRequest> request = InfoRequestOf(argc, argv, short_help);
  if (!request) return std::nullopt;
  // A temporary string made here lives until the call returns, long enough for the view WriteOut
  // takes.
  WriteOut(*request == InfoRequest::kHelp ? program.help : VersionText(program));
  return 0;
}

std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const ProgramInfo& (*program)(),
                                     bool short_help) {
  // Asked before program() is called, so that an ordinary run never builds the texts; the other
  // overload then repeats the test with the same arguments and the same result.
  if (!InfoRequestOf(argc, argv, short_help)) return std::nullopt;
  return AnswerInfoRequest(argc, argv, program(), short_help);
}

}  // namespace doorcommon
