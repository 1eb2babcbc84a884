// What a whole Wrenmarsh run costs, on a small board and on the largest one
// the file formats allow, against starting a trivial C++ program built and
// linked the same way. Runs alternate between the three, so a change in the
// machine's load touches all of them alike. Every logon on the small board
// writes its pair: DOORS.TMP is put back before each run.
//
// Then, with strace (when it is installed), one logon's system calls by
// call next to the trivial program's, and the calls that would each be a
// round trip to the server were MWORK and NWORK on a share: opens, locks,
// reads, writes and closes of the board's files, and apart from them the
// looks at those files (stat, fstat). Both as the bench starts it
// (`wrnms NONE`: the first *.CFG of the door's directory, local mode) and as
// a board starts it (`wrnms DOOR.CFG`, whose DOORFILE= names a DOOR.SYS in
// the node's directory).
//
//   wrnms_start_bench [runs] [wrnms]      (default 300 runs of each; the
//                                          build's wrnms)
#include <fcntl.h>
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
void MakeBoardStart(const fs::path& door, const fs::path& node) {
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
  std::ofstream(door / "BOARD.CFG", std::ios::binary) << config.str();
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
  std::ifstream trace(out);
  std::string line;
  while (std::getline(trace, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    std::string rest = line.substr(blank + 1);
    while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (rest.starts_with("+++") || rest.starts_with("---") || rest.starts_with("<...")) continue;
    const size_t paren = rest.find('(');
    if (paren == std::string::npos) continue;
    const std::string call = rest.substr(0, paren);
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::string wrnms = argc > 2 ? argv[2] : DOORS_BIN_DIR "/wrnms";
  const fs::path root = fs::temp_directory_path() / ("wrnms-bench-" + std::to_string(getpid()));
  MakeInstallation(root / "small");
  const std::string tool = DOORS_BIN_DIR "/wrnboard";
  Check(std::system((tool + " sample '" + (root / "small/board/main").string() + "' '" +
                     (root / "small/board/node1").string() + "' >/dev/null")
                        .c_str()) == 0,
        "wrnboard sample failed");
  MakeLargestBoard(root / "large");

  struct Kind {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    fs::path directory;
    std::vector<double> wall, cpu;
  };
  std::vector<Kind> kinds = {
      {"trivial program", BENCH_DIR "/trivial_program", {}, root, {}, {}},
      {"wrnms, small board", wrnms, {"NONE"}, root / "small/door", {}, {}},
      {"wrnms, largest board", wrnms, {"NONE"}, root / "large/door", {}, {}},
  };
  for (Kind& kind : kinds) RunOnce(kind.program, kind.args, kind.directory);  // warm the caches
  const fs::path small_node = root / "small/board/node1";
  for (int i = 0; i < runs; ++i) {
    for (Kind& kind : kinds) {
      if (kind.directory == root / "small/door") ResetHandOff(small_node);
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
  std::printf("%-24s %14s %14s\n", "", "median wall", "median CPU");
  for (const Kind& kind : kinds) {
    std::printf("%-24s %11.0f us %11.0f us\n", kind.name, Median(kind.wall), Median(kind.cpu));
  }
  const double trivial = Median(kinds[0].wall), small = Median(kinds[1].wall), large = Median(kinds[2].wall);
  std::printf("small board / trivial program:   %.2f (goal: at most 1.2)\n", small / trivial);
  std::printf("largest board / trivial program: %.2f (goal: at most 1.2)\n", large / trivial);
  std::printf("largest board / small board:     %.2f (goal: about 1, no slower)\n", large / small);

  if (std::system("strace -V >/dev/null 2>&1") == 0) {
    const CallCount trivial_calls = Traced(kinds[0].program, {}, root, root / "trivial.strace");
    ResetHandOff(small_node);
    const CallCount logon = Traced(wrnms, {"NONE"}, root / "small/door", root / "wrnms.strace");
    MakeBoardStart(root / "small/door", small_node);
    ResetHandOff(small_node);
    const CallCount board = Traced(wrnms, {"BOARD.CFG"}, root / "small/door", root / "board.strace");
    std::printf("\nsystem calls of one run (strace -f), the logon on the small board writing its pair:\n");
    std::printf("`wrnms NONE` as the bench starts it, `wrnms BOARD.CFG` (DOORFILE= a DOOR.SYS) as a board does\n");
    std::printf("  %-16s %8s %8s %8s\n", "call", "NONE", "board", "trivial");
    std::map<std::string, int> every = logon.by_call;
    for (const auto& [call, n] : board.by_call) every.try_emplace(call, 0);
    for (const auto& [call, n] : trivial_calls.by_call) every.try_emplace(call, 0);
    auto count_of = [](const CallCount& count, const std::string& call) {
      const auto found = count.by_call.find(call);
      return found == count.by_call.end() ? 0 : found->second;
    };
    for (const auto& [call, n] : every) {
      std::printf("  %-16s %8d %8d %8d\n", call.c_str(), count_of(logon, call), count_of(board, call),
                  count_of(trivial_calls, call));
    }
    std::printf("  %-16s %8d %8d %8d (goal: wrnms at most 60)\n", "all", logon.total, board.total, trivial_calls.total);
    for (const auto& [name, count] : {std::pair<const char*, const CallCount&>{"NONE", logon}, {"board", board}}) {
      std::printf(
          "round trips on a share (MWORK and NWORK), %s: %d opens, locks, reads, writes and closes; %d looks "
          "(stat, fstat)\n",
          name, count.round_trips, count.looks);
    }
  } else {
    std::printf("\n(no strace: system calls not counted)\n");
  }
  fs::remove_all(root);
  return 0;
}
