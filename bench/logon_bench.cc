// Many callers logging on at once: `count` real wrnms runs started together
// on one board, each on its own node for its own user, against one logon on
// its own, in the same run. Every run must end with 0 and leave its node's
// DOORS.TMP holding its caller's saved pair, every other byte as before.
//
//   logon_bench [logons at once] [rounds]     (default 64 and 20)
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
#include <iterator>
#include <string>
#include <vector>

#include "bench_board.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bench::Check;
using Clock = std::chrono::steady_clock;

// The sample board has users 1 to 6; the callers are the users after them.
constexpr int kFirstCaller = 7;
constexpr int kRecordSize = 1024;

// Node n's caller, what they saved, and the pair the board put them in.
struct Logon {
  int node;
  int user;
  int16_t saved_area;
  int16_t saved_conference;
  std::string doors_tmp_before;
  std::string config;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int16_t Int16At(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1])
                                                                              << 8);
}

// Users kFirstCaller.. (level 20), each with a saved public area and
// conference other than the current 1 and 1 that their node's DOORS.TMP
// hands over.
std::vector<Logon> MakeCallers(const fs::path& root, int count) {
  const fs::path main = root / "board/main";
  const fs::path users = main / "MWORK/USERS.DAT";
  fs::resize_file(users, static_cast<uintmax_t>(kFirstCaller - 1 + count) * kRecordSize);
  std::vector<Logon> logons;
  for (int i = 0; i < count; ++i) {
    Logon logon{i + 1, kFirstCaller + i, 2, static_cast<int16_t>(2 + i % 2), "", ""};
    const std::string name = "Caller " + std::to_string(logon.user);
    boarddata::WorkDir = main.string();
    boarddata::UsersOpenRead(static_cast<uint16_t>(logon.user));
    boarddata::UsersSetName(name);
    boarddata::UsersSetSecurityLevel(20);
    boarddata::UsersSetSavedFileArea(logon.saved_area);
    boarddata::UsersSetSavedConference(logon.saved_conference);
    boarddata::UsersWriteClose(static_cast<uint16_t>(logon.user));

    const fs::path node = bench::NodeDir(root, logon.node);
    const std::string set = std::string(DOORS_BIN_DIR) + "/wrnboard set '" + node.string() + "' DOORS.TMP ";
    Check(std::system((set + "UserRecord " + std::to_string(logon.user) + " >/dev/null").c_str()) == 0 &&
              std::system((set + "CurrentFileArea 1 >/dev/null").c_str()) == 0 &&
              std::system((set + "CurrentConference 1 >/dev/null").c_str()) == 0,
          "wrnboard set DOORS.TMP failed on node " + std::to_string(logon.node));
    logon.doors_tmp_before = ReadBytes(node / "NWORK/DOORS.TMP");
    std::ofstream(node / "DOOR.SYS", std::ios::binary) << bench::DoorSys(name);
    logon.config = bench::WriteNodeConfig(root, logon.node, "DOOR.SYS");
    logons.push_back(logon);
  }
  return logons;
}

// Forked ready to run wrnms on the logon's node once `go` (a pipe's read
// end) reads its end, so that many start at the same moment rather than one
// after another as this one process forks them; standard input, output and
// error on /dev/null.
pid_t ReadyLogon(const fs::path& door_dir, const Logon& logon, int go, int go_writer) {
  const pid_t pid = fork();
  Check(pid >= 0, "fork failed");
  if (pid == 0) {
    close(go_writer);
    char byte;
    while (read(go, &byte, 1) > 0) {
    }
    const int null = open("/dev/null", O_RDWR);
    if (chdir(door_dir.c_str()) != 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(DOORS_BIN_DIR "/wrnms", "wrnms", logon.config.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

struct Started {
  Clock::time_point at;
  std::vector<pid_t> pids;
};

// Readies every logon, then lets them all go at once.
Started StartTogether(const fs::path& door_dir, const std::vector<const Logon*>& logons) {
  int go[2];
  Check(pipe(go) == 0, "pipe failed");
  Started started;
  for (const Logon* logon : logons) started.pids.push_back(ReadyLogon(door_dir, *logon, go[0], go[1]));
  close(go[0]);
  usleep(20000);  // every child is waiting on the pipe
  started.at = Clock::now();
  close(go[1]);
  return started;
}

// The node's DOORS.TMP holds the caller's saved pair, and nothing else of it
// changed; then it is put back for the next round.
void CheckAndReset(const fs::path& root, const Logon& logon) {
  const fs::path path = bench::NodeDir(root, logon.node) / "NWORK/DOORS.TMP";
  std::string after = ReadBytes(path);
  Check(after.size() == logon.doors_tmp_before.size(), "DOORS.TMP changed size on node " + std::to_string(logon.node));
  Check(Int16At(after, 2) == logon.saved_area && Int16At(after, 4) == logon.saved_conference,
        "node " + std::to_string(logon.node) + ": DOORS.TMP does not hold the caller's saved pair");
  after[2] = logon.doors_tmp_before[2];
  after[3] = logon.doors_tmp_before[3];
  after[4] = logon.doors_tmp_before[4];
  after[5] = logon.doors_tmp_before[5];
  Check(after == logon.doors_tmp_before, "node " + std::to_string(logon.node) + ": other bytes of DOORS.TMP changed");
  WriteBytes(path, logon.doors_tmp_before);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs(const rusage& usage) {
  const auto seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
  const auto microseconds = static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return seconds * 1e3 + microseconds / 1e3;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 64;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  Check(count > 0 && rounds > 0, "usage: logon_bench [logons at once] [rounds]");
  const fs::path root = fs::temp_directory_path() / ("logon-bench-" + std::to_string(getpid()));
  bench::MakeBoard(root, count);
  const std::vector<Logon> logons = MakeCallers(root, count);
  const fs::path door_dir = root / "door";

  std::vector<double> single_ms, single_cpu_ms, total_ms, median_ms, cpu_ms;
  for (int round = 0; round < rounds; ++round) {
    // One logon alone: each round a different node, so every caller is one.
    const Logon& alone = logons[static_cast<size_t>(round) % logons.size()];
    int status = 0;
    rusage usage{};
    const Started one = StartTogether(door_dir, {&alone});
    Check(wait4(one.pids[0], &status, 0, &usage) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0,
          "a single wrnms did not end with 0");
    single_ms.push_back(Ms(Clock::now() - one.at));
    single_cpu_ms.push_back(CpuMs(usage));
    CheckAndReset(root, alone);

    // All of them at once: each one's time from the start to its end.
    std::vector<const Logon*> everyone;
    for (const Logon& logon : logons) everyone.push_back(&logon);
    const Started all = StartTogether(door_dir, everyone);
    std::vector<double> ended_ms;
    for (size_t left = all.pids.size(); left > 0; --left) {
      const pid_t done = wait4(-1, &status, 0, &usage);
      ended_ms.push_back(Ms(Clock::now() - all.at));
      Check(done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0, "a wrnms among many did not end with 0");
      Check(std::find(all.pids.begin(), all.pids.end(), done) != all.pids.end(), "an unknown child ended");
      cpu_ms.push_back(CpuMs(usage));
    }
    // Started together, the slowest logon is the last to end, when all are done.
    total_ms.push_back(ended_ms.back());
    median_ms.push_back(Median(ended_ms));
    for (const Logon& logon : logons) CheckAndReset(root, logon);
  }

  Check(ReadBytes(door_dir / "wrnms.err").empty(), "wrnms logged errors in wrnms.err");
  const double single = Median(single_ms), total = Median(total_ms), typical = Median(median_ms);
  const double single_cpu = Median(single_cpu_ms), cpu = Median(cpu_ms);
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  std::printf("%d rounds: one wrnms logon alone, then %d at once (own node and user each), %ld cores\n", rounds, count,
              cores);
  std::printf(
      "  every run ended with 0 and logged nothing; every DOORS.TMP held its caller's saved pair, its\n"
      "  other bytes unchanged\n");
  std::printf("  one logon alone:                     median %7.2f ms wall, %5.2f ms CPU\n", single, single_cpu);
  std::printf("  %3d at once, all done (the slowest): median %7.2f ms = %5.2f single logons\n", count, total,
              total / single);
  std::printf("  %3d at once, the median logon:       median %7.2f ms = %5.2f single logons\n", count, typical,
              typical / single);
  std::printf("  %3d at once, CPU per logon:          median %7.2f ms = %5.2f of one alone\n", count, cpu,
              cpu / single_cpu);
  std::printf("  (one after another they would take %d single logons; spread evenly over %ld cores, %.2f)\n", count,
              cores, static_cast<double>(count) / static_cast<double>(std::min<long>(cores, count)));
  fs::remove_all(root);
  return 0;
}
