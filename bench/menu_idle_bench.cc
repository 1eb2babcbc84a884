// What a caller sitting at Wrenfield's menu costs, and how fast the menu
// answers a key: the real wrnfd on a pseudo-terminal, on the sample board.
//
//   menu_idle_bench [idle seconds] [key presses]     (default 10 and 30)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "doorkit/testing/pty_runner.h"

namespace {

namespace fs = std::filesystem;

// Ends the whole run with status 1 at the first failure. std::exit does not unwind main, so the
// board directory under the temporary path stays behind for inspection.
void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "menu_idle_bench: %s\n", what.c_str());
    std::exit(1);
  }
}

// Nanoseconds the process has run on a CPU, from the scheduler's own count.
double CpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  // Only the first field is read, the time spent running; it counts up from the process's start,
  // so callers subtract two readings.
  double on_cpu = 0;
  in >> on_cpu;
  Check(static_cast<bool>(in), "cannot read /proc/<pid>/schedstat");
  return on_cpu;
}

}  // namespace

int main(int argc, char** argv) {
  const int idle_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const int presses = argc > 2 ? std::atoi(argv[2]) : 30;
  const fs::path root = fs::temp_directory_path() / ("menu-bench-" + std::to_string(getpid()));
  fs::create_directories(root);
  fs::copy(DOORS_SOURCE_DIR "/examples/door", root / "door", fs::copy_options::recursive);
  Check(std::system((std::string(DOORS_BIN_DIR) + "/wrnboard sample '" + (root / "board/main").string() + "' '" +
                     (root / "board/node1").string() + "' >/dev/null")
                        .c_str()) == 0,
        "wrnboard sample failed");

  doorkit::testing::PtyProcess door(DOORS_BIN_DIR "/wrnfd", {"NONE"}, (root / "door").string(), {"LANG=C.UTF-8"});
  // Waiting for the prompt keeps the door's start-up work out of the idle window measured next.
  Check(door.WaitFor("Your choice"), "the menu did not appear");

  const double cpu_before = CpuNanoseconds(door.pid());
  const auto wall_before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  const double cpu_ns = CpuNanoseconds(door.pid()) - cpu_before;
  // The elapsed time is measured because sleep_for may overrun the seconds asked for.
  const double wall_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall_before).count();

  std::vector<double> latencies_ms;
  for (int i = 0; i < presses; ++i) {
    // The output keeps growing, so each wait searches only from this mark; otherwise the prompt of
    // an earlier press would match at once.
    const size_t seen = door.output().size();
    const auto sent = std::chrono::steady_clock::now();
    door.Send("5");
    Check(door.WaitFor("Press any key to continue:", 5000, seen), "no answer to key 5");
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    const size_t answered = door.output().size();
    door.Send(" ");
    Check(door.WaitFor("Your choice", 5000, answered), "the menu did not come back");
    // This pause falls outside the timed span and gives the door time to settle before the next
    // key.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  door.Send("6");
  Check(door.WaitForExit() == 0, "wrnfd did not end with exit code 0");

  // Sorting puts the worst time last and the median at size / 2: with 30 presses that is index 15,
  // the upper of the two middle values.
  std::sort(latencies_ms.begin(), latencies_ms.end());
  // For example, 5 ms of CPU over 10 s is 100 * 5e6 / 1e10 = 0.05 %.
  std::printf("idle at the menu for %d s: %.4f %% of one core (goal: under 0.1 %%)\n", idle_seconds,
              100.0 * cpu_ns / wall_ns);
  std::printf("key to answer over %d presses: median %.2f ms, worst %.2f ms (goal: under 5 ms)\n", presses,
              latencies_ms[latencies_ms.size() / 2], latencies_ms.back());
  fs::remove_all(root);
  return 0;
}
