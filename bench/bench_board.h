// What the benchmarks share: stopping with a message, a scratch board with
// as many nodes as wanted (the sample board made by wrnboard, its node
// copied), one node's configuration file, and what the scheduler says a
// process has cost.
#ifndef BENCH_BENCH_BOARD_H_
#define BENCH_BENCH_BOARD_H_

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bench {

// Ends the benchmark with `what` on standard error unless `ok`.
void Check(bool ok, const std::string& what);

// root/door: a copy of the sample installation; root/board/main: the sample
// board; root/board/node1 .. node<nodes>: its node, copied, each handing
// over user 2 "Ada Reed" in DOORS.TMP.
void MakeBoard(const std::filesystem::path& root, int nodes);

// The node's own configuration file in root/door, NODE<node>.CFG: the
// sample DOOR.CFG with THISNODE naming the node, DOORFILE= naming
// `drop_file` in the node's directory (if given), and `extra` lines.
// Returns the file's name, for the door's command line.
std::string WriteNodeConfig(const std::filesystem::path& root, int node, const std::string& drop_file,
                            const std::string& extra = "");

std::filesystem::path NodeDir(const std::filesystem::path& root, int node);

// A 52-line DOOR.SYS for `name` on standard input and output, as a native
// Linux board writes it (LF line ends, ANSI graphics, 30 minutes).
std::string DoorSys(const std::string& name);

// What a process has cost so far: its time on a CPU (the scheduler's
// count, /proc/<pid>/schedstat) and how often it went to sleep of its own
// accord (voluntary_ctxt_switches in /proc/<pid>/status): each such sleep
// ends in one wake-up.
struct ProcessCost {
  double cpu_ns = 0;
  long sleeps = 0;
};
ProcessCost CostOf(pid_t pid);

// The same wait done by the system's `sleep`: a process started on
// `seconds`, killed again by Stop.
pid_t StartSleep(int seconds);
void Stop(pid_t pid);

}  // namespace bench

#endif  // BENCH_BENCH_BOARD_H_
