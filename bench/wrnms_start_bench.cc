// What a whole Wrenmarsh run costs, on a small board and on the largest one
// the file formats allow, against starting a trivial C++ program built and
// linked the same way, and against a stand-in that makes the very system
// calls a logon made and nothing else (logon_floor). Runs alternate between
// them, so a change in the machine's load touches all of them alike. Every
// logon on the small board writes its pair: DOORS.TMP is put back before
// each run.
//
// Every program is first copied into the bench's scratch directory and run
// from there: a program the linker has just written starts measurably
// slower than the same bytes copied or installed (how its pages sit in the
// page cache), and that would weigh on the larger program more.
//
// Then, with strace (when it is installed), one logon's system calls by
// call next to the trivial program's, and the calls that would each be a
// round trip to the server were MWORK and NWORK on a share: opens, locks,
// reads, writes and closes of the board's files, and apart from them the
// looks at those files (stat, fstat). Both as the bench starts it
// (`wrnms NONE`: the first *.CFG of the door's directory, local mode) and as
// a board starts it (`wrnms BOARD.CFG`, whose DOORFILE= names a DOOR.SYS in
// the node's directory). Without strace there is no stand-in to time.
//
//   wrnms_start_bench [runs] [wrnms]      (default 300 runs of each; the
//                                          build's wrnms)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kUsers = 65535;
constexpr int16_t kAreas = 32767;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "wrnms_start_bench: %s\n", what.c_str());
    std::exit(1);
  }
}

// A file of `size` bytes that takes no disk space until written.
void SparseFile(const fs::path& path, int64_t size) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0 && ftruncate(fd, size) == 0 && close(fd) == 0, "cannot make " + path.string());
}

void MakeInstallation(const fs::path& root) {
  fs::create_directories(root);
  fs::copy(DOORS_SOURCE_DIR "/examples/door", root / "door", fs::copy_options::recursive);
}

// The caller is the last user; their saved area and conference are the last
// ones, both private and granted, so every access reaches the far end of its
// file (the access matrices are 2 GiB and 26 GiB).
void MakeLargestBoard(const fs::path& root) {
  MakeInstallation(root);
  const fs::path main = root / "board/main", node = root / "board/node1";
  fs::create_directories(main / "MWORK");
  fs::create_directories(node / "NWORK");
  SparseFile(main / "MWORK/FAREA.DAT", int64_t{kAreas} * 4096);
  SparseFile(main / "MWORK/MCONF.DAT", int64_t{kAreas} * 1024);
  SparseFile(main / "MWORK/USERS.DAT", int64_t{kUsers} * 1024);
  SparseFile(main / "MWORK/USERS.SPF", int64_t{kUsers} * kAreas);
  SparseFile(main / "MWORK/USERS.SPM", int64_t{kUsers} * kAreas * 13);
  SparseFile(node / "NWORK/DOORS.TMP", 42);

  boarddata::WorkDir = main.string();
  boarddata::FAreaOpenRead(kAreas);
  boarddata::FAreaSetSecurityLevel1(10);
  boarddata::FAreaSetPrivate(1);
  boarddata::FAreaWriteClose(kAreas);
  boarddata::MConfOpenRead(kAreas);
  boarddata::MConfSetSecurityLevel1(10);
  boarddata::MConfSetPrivate(1);
  boarddata::MConfWriteClose(kAreas);
  boarddata::UsersOpenRead(kUsers);
  boarddata::UsersSetName("LAST CALLER");
  boarddata::UsersSetSecurityLevel(10);
  boarddata::UsersSetSavedFileArea(kAreas);
  boarddata::UsersSetSavedConference(kAreas);
  boarddata::UsersWriteClose(kUsers);
  boarddata::UsersSpfOpenRead(kUsers, kAreas);
  boarddata::UsersSpfSetAccess(1);
  boarddata::UsersSpfWrite(kUsers, kAreas);
  boarddata::UsersSpfClose();
  boarddata::UsersSpmOpenRead(kUsers, kAreas);
  boarddata::UsersSpmSetAccess(1);
  boarddata::UsersSpmWrite(kUsers, kAreas);
  boarddata::UsersSpmClose();
  boarddata::WorkDir = node.string();
  boarddata::DoorsTmpOpenRead();
  boarddata::DoorsTmpSetUserRecord(kUsers);
  boarddata::DoorsTmpSetFileArea(1);
  boarddata::DoorsTmpSetConference(1);
  boarddata::DoorsTmpWriteClose();
}

struct Run {
  double wall_us;
  double cpu_us;
};

Run RunOnce(const std::string& program, const std::vector<std::string>& args, const fs::path& directory) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  Check(pid >= 0, "fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (chdir(directory.c_str()) != 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  Check(wait4(pid, &status, 0, &usage) == pid, "wait failed");
  const auto end = std::chrono::steady_clock::now();
  Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, program + " did not end with exit code 0");
  const double cpu_us = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return {std::chrono::duration<double, std::micro>(end - start).count(), cpu_us};
}

// The sample board's caller back at the current pair 1 and 1, so the
// logon has something to write.
void ResetHandOff(const fs::path& node) {
  boarddata::WorkDir = node.string();
  boarddata::DoorsTmpOpenRead();
  boarddata::DoorsTmpSetFileArea(1);
  boarddata::DoorsTmpSetConference(1);
  boarddata::DoorsTmpWriteClose();
}

// A DOOR.SYS for the sample caller on the board's standard input and
// output, and a configuration naming it: what a board's logon hands over.
// `logon` is a copy of the door's directory of its own, so that `wrnms NONE`
// in the door's directory still finds DOOR.CFG first.
void MakeBoardStart(const fs::path& door, const fs::path& logon, const fs::path& node) {
  fs::copy(door, logon, fs::copy_options::recursive);
  std::string drop;
  for (int line = 1; line <= 31; ++line) {
    std::string value;
    if (line == 1) value = "COM2:";
    if (line == 2 || line == 5) value = "57600";
    if (line == 10) value = "Ada Reed";
    if (line == 19) value = "30";
    if (line == 20) value = "GR";
    drop += value + "\r\n";
  }
  std::ofstream(node / "DOOR.SYS", std::ios::binary) << drop;
  std::ifstream sample(door / "DOOR.CFG", std::ios::binary);
  std::ostringstream config;
  config << sample.rdbuf() << "DOORFILE=" << (node / "DOOR.SYS").string() << "\r\n";
  std::ofstream(logon / "BOARD.CFG", std::ios::binary) << config.str();
}

struct CallCount {
  std::map<std::string, int> by_call;
  int total = 0;
  int round_trips = 0;  // opens, locks, reads, writes, closes of board files
  int looks = 0;        // stat and fstat of board files
};

bool IsBoardPath(const std::string& text) {
  return text.find("/MWORK/") != std::string::npos || text.find("/NWORK/") != std::string::npos;
}

// One system call of an `strace -f -o` file: its name and its line from the
// name on (the process number taken off).
struct TracedCall {
  std::string call;
  std::string line;
};

// The calls of a trace in order, without strace's notes of signals, exits
// and calls resumed.
std::vector<TracedCall> ReadTrace(const fs::path& path) {
  std::vector<TracedCall> calls;
  std::ifstream trace(path);
  std::string line;
  while (std::getline(trace, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    std::string rest = line.substr(blank + 1);
    while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (rest.starts_with("+++") || rest.starts_with("---") || rest.starts_with("<...")) continue;
    const size_t paren = rest.find('(');
    if (paren == std::string::npos) continue;
    calls.push_back({rest.substr(0, paren), std::move(rest)});
  }
  return calls;
}

// One run under `strace -f -o`, its lines counted by call. A descriptor is
// a board file's from the open that gave it to its close.
CallCount Traced(const std::string& program, const std::vector<std::string>& args, const fs::path& directory,
                 const fs::path& out) {
  std::string command = "cd '" + directory.string() + "' && strace -f -o '" + out.string() + "' '" + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " </dev/null >/dev/null 2>&1";
  Check(std::system(command.c_str()) == 0, "strace of " + program + " failed");
  CallCount count;
  std::map<int, bool> board_fds;
  for (const TracedCall& traced : ReadTrace(out)) {
    const std::string& call = traced.call;
    const std::string& rest = traced.line;
    const size_t paren = call.size();
    ++count.by_call[call];
    ++count.total;
    const size_t equals = rest.rfind(") = ");
    const long result = equals == std::string::npos ? -1 : std::atol(rest.c_str() + equals + 4);
    const int fd = std::atoi(rest.c_str() + paren + 1);
    const bool on_board_fd = board_fds.count(fd) > 0 && board_fds[fd];
    if (call == "openat") {
      if (IsBoardPath(rest)) {
        ++count.round_trips;
        if (result >= 0) board_fds[static_cast<int>(result)] = true;
      }
    } else if (call == "close") {
      if (on_board_fd) ++count.round_trips;
      board_fds[fd] = false;
    } else if (call == "fcntl" || call == "pread64" || call == "pwrite64" || call == "read" || call == "write") {
      if (on_board_fd) ++count.round_trips;
    } else if (call == "newfstatat" || call == "fstat" || call == "statx") {
      if (IsBoardPath(rest) || (rest.find("\"\"") != std::string::npos && on_board_fd)) ++count.looks;
    }
  }
  return count;
}

// The number after `key` in `text` (0 when it is not there).
long NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atol(text.c_str() + at + key.size());
}

// The last `count` arguments of a traced call, numbers, last one last.
std::vector<long> LastArguments(const std::string& rest, size_t count) {
  const size_t close = rest.rfind(") = ");
  std::vector<long> numbers(count);
  size_t end = close;
  for (size_t i = count; i-- > 0;) {
    const size_t comma = rest.rfind(", ", end - 1);
    numbers[i] = std::atol(rest.c_str() + comma + 2);
    end = comma;
  }
  return numbers;
}

// The steps for logon_floor that make the calls of a traced run after the C
// library's own start (which the stand-in makes as itself).
std::vector<std::string> FloorSteps(const fs::path& trace_path) {
  static const std::set<std::string> kStart = {"execve",          "brk",      "arch_prctl", "set_tid_address",
                                               "set_robust_list", "rseq",     "prlimit64",  "readlink",
                                               "getrandom",       "mprotect", "exit_group"};
  static const std::map<std::string, int> kSignals = {
      {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}, {"SIGTERM", SIGTERM}, {"SIGPIPE", SIGPIPE}};
  std::vector<std::string> steps;
  for (const TracedCall& traced : ReadTrace(trace_path)) {
    const std::string& call = traced.call;
    const std::string& rest = traced.line;
    const size_t paren = call.size();
    if (kStart.count(call) > 0) continue;
    const std::string fd = std::to_string(std::atoi(rest.c_str() + paren + 1));
    auto number = [](long value) { return "," + std::to_string(value); };
    if (call == "openat") {
      const size_t open_quote = rest.find('"');
      const std::string path = rest.substr(open_quote + 1, rest.find('"', open_quote + 1) - open_quote - 1);
      const char* mode = rest.find("O_DIRECTORY") != std::string::npos ? ",d,"
                         : rest.find("O_RDWR") != std::string::npos    ? ",w,"
                                                                       : ",r,";
      steps.push_back("o" + std::string(mode) + path);
    } else if (call == "close") {
      steps.push_back("c," + fd);
    } else if (call == "read" || call == "write" || call == "getdents64") {
      const char* letter = call == "read" ? "r," : call == "write" ? "w," : "d,";
      steps.push_back(letter + fd + number(LastArguments(rest, 1)[0]));
    } else if (call == "pread64" || call == "pwrite64") {
      const std::vector<long> numbers = LastArguments(rest, 2);
      steps.push_back((call == "pread64" ? "p," : "q,") + fd + number(numbers[0]) + number(numbers[1]));
    } else if (call == "fcntl" && rest.find("F_OFD_SETLK") != std::string::npos) {
      steps.push_back("l," + fd + (rest.find("F_WRLCK") != std::string::npos ? ",w" : ",r") +
                      number(NumberAfter(rest, "l_start=")) + number(NumberAfter(rest, "l_len=")));
    } else if (call == "newfstatat" && rest.find("\"\"") != std::string::npos) {
      steps.push_back("s," + fd);
    } else if (call == "fstatfs") {
      steps.push_back("f," + fd);
    } else if (call == "ioctl" && rest.find("TCGETS") != std::string::npos) {
      steps.push_back("t," + fd);
    } else if (call == "rt_sigaction") {
      const auto found = kSignals.find(rest.substr(paren + 1, rest.find(',') - paren - 1));
      Check(found != kSignals.end(), "logon_floor has no step for " + rest);
      steps.push_back("g" + number(found->second));
    } else {
      Check(false, "logon_floor has no step for " + rest);
    }
  }
  return steps;
}

// A copy of `program` in `directory`, run from there (see the top).
std::string Copied(const std::string& program, const fs::path& directory) {
  const fs::path copy = directory / fs::path(program).filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
  const fs::path root = fs::temp_directory_path() / ("wrnms-bench-" + std::to_string(getpid()));
  fs::create_directories(root / "programs");
  const std::string wrnms = Copied(argc > 2 ? argv[2] : DOORS_BIN_DIR "/wrnms", root / "programs");
  const std::string trivial = Copied(BENCH_DIR "/trivial_program", root / "programs");
  const std::string floor = Copied(BENCH_DIR "/logon_floor", root / "programs");
  MakeInstallation(root / "small");
  const std::string tool = DOORS_BIN_DIR "/wrnboard";
  Check(std::system((tool + " sample '" + (root / "small/board/main").string() + "' '" +
                     (root / "small/board/node1").string() + "' >/dev/null")
                        .c_str()) == 0,
        "wrnboard sample failed");
  MakeLargestBoard(root / "large");
  const fs::path small_node = root / "small/board/node1";
  const fs::path logon = root / "small/logon";
  MakeBoardStart(root / "small/door", logon, small_node);

  const bool have_strace = std::system("strace -V >/dev/null 2>&1") == 0;
  std::vector<std::string> floor_steps;
  if (have_strace) {
    ResetHandOff(small_node);
    Traced(wrnms, {"BOARD.CFG"}, logon, root / "floor.strace");
    floor_steps = FloorSteps(root / "floor.strace");
  }

  struct Kind {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    fs::path directory;
    bool writes_pair;
    std::vector<double> wall, cpu;
  };
  std::vector<Kind> kinds = {
      {"trivial program", trivial, {}, root, false, {}, {}},
      {"wrnms NONE, small board", wrnms, {"NONE"}, root / "small/door", true, {}, {}},
      {"wrnms NONE, largest board", wrnms, {"NONE"}, root / "large/door", false, {}, {}},
      {"wrnms, a board's start", wrnms, {"BOARD.CFG"}, logon, true, {}, {}},
  };
  if (have_strace) kinds.push_back({"its calls alone (floor)", floor, floor_steps, logon, false, {}, {}});
  for (Kind& kind : kinds) {
    if (kind.writes_pair) ResetHandOff(small_node);
    RunOnce(kind.program, kind.args, kind.directory);  // warm the caches
  }
  for (int i = 0; i < runs; ++i) {
    for (Kind& kind : kinds) {
      if (kind.writes_pair) ResetHandOff(small_node);
      const Run run = RunOnce(kind.program, kind.args, kind.directory);
      kind.wall.push_back(run.wall_us);
      kind.cpu.push_back(run.cpu_us);
    }
  }

  boarddata::WorkDir = (root / "large/board/node1").string();
  boarddata::DoorsTmpOpenRead();
  Check(boarddata::DoorsTmpGetFileArea() == kAreas && boarddata::DoorsTmpGetConference() == kAreas,
        "the largest board's caller did not get area and conference 32767");
  boarddata::DoorsTmpClose();

  std::printf("%d runs of each, alternating\n", runs);
  std::printf("%-28s %14s %14s\n", "", "median wall", "median CPU");
  for (const Kind& kind : kinds) {
    std::printf("%-28s %11.0f us %11.0f us\n", kind.name, Median(kind.wall), Median(kind.cpu));
  }
  const double trivial_us = Median(kinds[0].wall), small = Median(kinds[1].wall), large = Median(kinds[2].wall),
               board = Median(kinds[3].wall);
  std::printf("small board / trivial program:    %.2f (goal: at most 1.2)\n", small / trivial_us);
  std::printf("largest board / trivial program:  %.2f (goal: at most 1.2)\n", large / trivial_us);
  std::printf("a board's start / trivial program: %.2f (goal: at most 1.2)\n", board / trivial_us);
  std::printf("largest board / small board:      %.2f (goal: about 1, no slower)\n", large / small);
  if (have_strace) {
    const double alone = Median(kinds[4].wall);
    std::printf("its calls alone / trivial program: %.2f (the floor of a logon making these calls)\n",
                alone / trivial_us);
    std::printf("a board's start / its calls alone: %.2f (what the door's own work adds)\n", board / alone);
  }

  if (have_strace) {
    const CallCount trivial_calls = Traced(trivial, {}, root, root / "trivial.strace");
    ResetHandOff(small_node);
    const CallCount none = Traced(wrnms, {"NONE"}, root / "small/door", root / "wrnms.strace");
    ResetHandOff(small_node);
    const CallCount board_calls = Traced(wrnms, {"BOARD.CFG"}, logon, root / "board.strace");
    const CallCount floor_calls = Traced(floor, floor_steps, logon, root / "floor-check.strace");
    Check(floor_calls.total == board_calls.total, "logon_floor made " + std::to_string(floor_calls.total) +
                                                      " calls where the board's start made " +
                                                      std::to_string(board_calls.total));
    std::printf("\nsystem calls of one run (strace -f), the logon on the small board writing its pair:\n");
    std::printf("`wrnms NONE` as the bench starts it, `wrnms BOARD.CFG` (DOORFILE= a DOOR.SYS) as a board does\n");
    std::printf("  %-16s %8s %8s %8s\n", "call", "NONE", "board", "trivial");
    std::map<std::string, int> every = none.by_call;
    for (const auto& [call, n] : board_calls.by_call) every.try_emplace(call, 0);
    for (const auto& [call, n] : trivial_calls.by_call) every.try_emplace(call, 0);
    auto count_of = [](const CallCount& count, const std::string& call) {
      const auto found = count.by_call.find(call);
      return found == count.by_call.end() ? 0 : found->second;
    };
    for (const auto& [call, n] : every) {
      std::printf("  %-16s %8d %8d %8d\n", call.c_str(), count_of(none, call), count_of(board_calls, call),
                  count_of(trivial_calls, call));
    }
    std::printf("  %-16s %8d %8d %8d (goal: wrnms at most 60)\n", "all", none.total, board_calls.total,
                trivial_calls.total);
    for (const auto& [name, count] : {std::pair<const char*, const CallCount&>{"NONE", none}, {"board", board_calls}}) {
      std::printf(
          "round trips on a share (MWORK and NWORK), %s: %d opens, locks, reads, writes and closes; %d looks "
          "(stat, fstat)\n",
          name, count.round_trips, count.looks);
    }
  } else {
    std::printf("\n(no strace: system calls not counted, no stand-in timed)\n");
  }
  fs::remove_all(root);
  return 0;
}
