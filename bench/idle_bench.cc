// What callers sitting at Wrenfield's menu cost, and how fast the menu
// answers a key: the real wrnfd in board mode on each kind of line a board
// gives it (standard input and output, a socket handed over, a serial port
// with a pseudo-terminal standing in), one of each and then a whole board's
// worth at once, each figure set against the same wait done by `sleep` and
// the same line's own echo, measured in the same run.
//
//   idle_bench [idle seconds] [doors at once] [key presses]   (default 60, 250, 30)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_board.h"
#include "doorkit/testing/pty_runner.h"

namespace {

namespace fs = std::filesystem;
using bench::Check;
using doorkit::testing::LineEnd;
using doorkit::testing::PtyProcess;

constexpr char kMenuPrompt[] = "Your choice (1-6): ";
constexpr char kAnswer[] = "Press any key to continue: ";

enum class Line { kStandardIo, kSocket, kSerial };

const char* NameOf(Line line) {
  switch (line) {
    case Line::kStandardIo: return "standard I/O";
    case Line::kSocket: return "socket";
    case Line::kSerial: return "serial (pty)";
  }
  return "";
}

std::string Door32Sys(int socket) {
  return "2\n" + std::to_string(socket) + "\n38400\nBench Board\n2\nAda Reed\nada\n20\n30\n1\n1";
}

// A door started as a telnet board starts one: no terminal, standard input,
// output and error on /dev/null, the socket handed over by number.
pid_t StartHeadless(const std::string& program, const std::string& arg, const fs::path& directory, int socket) {
  const pid_t pid = fork();
  Check(pid >= 0, "fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(directory.c_str()) != 0 || fcntl(socket, F_SETFD, 0) != 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(socket);
  return pid;
}

// One wrnfd on its node, and the caller's end of its line when that is not
// the door's own terminal.
struct Door {
  Line line;
  std::unique_ptr<LineEnd> caller;
  std::unique_ptr<PtyProcess> process;  // on a terminal of its own
  pid_t headless = -1;                  // or without one

  // What the caller sees: on standard I/O the door's terminal, else the line
  // (on a serial port the door's terminal shows the sysop's local view, read
  // alongside so it never fills up).
  bool CallerSees(const std::string& text, size_t from, int timeout_ms = 10000) {
    if (!caller) return process->WaitFor(text, timeout_ms, from);
    if (!process) return caller->WaitFor(text, timeout_ms, from);
    for (int waited = 0; waited < timeout_ms; waited += 5) {
      if (caller->WaitFor(text, 5, from)) return true;
      process->Drain(1);
    }
    return false;
  }
  size_t SeenSoFar() const { return caller ? caller->output().size() : process->output().size(); }
  void Press(const std::string& key) { caller ? caller->Send(key) : process->Send(key); }
  pid_t pid() const { return process ? process->pid() : headless; }
  void Drain() {
    if (process) process->Drain(1);
    if (caller) caller->Drain(1);
  }
  int WaitForExit() {
    if (process) return process->WaitForExit();
    int status = 0;
    if (waitpid(headless, &status, 0) != headless) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

std::unique_ptr<Door> StartDoor(const fs::path& root, int node, Line line) {
  auto door = std::make_unique<Door>();
  door->line = line;
  std::vector<int> handed_over;
  std::string config;
  const fs::path node_dir = bench::NodeDir(root, node);
  switch (line) {
    case Line::kStandardIo:
      std::ofstream(node_dir / "DOOR.SYS", std::ios::binary) << bench::DoorSys("Ada Reed");
      config = bench::WriteNodeConfig(root, node, "DOOR.SYS");
      break;
    case Line::kSocket: {
      int door_end = -1;
      door->caller = doorkit::testing::OpenCallerSocket(door_end);
      handed_over.push_back(door_end);
      std::ofstream(node_dir / "DOOR32.SYS", std::ios::binary) << Door32Sys(door_end);
      config = bench::WriteNodeConfig(root, node, "DOOR32.SYS");
      break;
    }
    case Line::kSerial: {
      std::string device;
      door->caller = doorkit::testing::OpenPortStandIn(device);
      std::ofstream(node_dir / "DOOR.SYS", std::ios::binary) << bench::DoorSys("Ada Reed");
      config = bench::WriteNodeConfig(root, node, "DOOR.SYS", "COMPORT=" + device + "\r\n");
      break;
    }
  }
  if (line == Line::kSocket) {
    door->headless = StartHeadless(DOORS_BIN_DIR "/wrnfd", config, root / "door", handed_over[0]);
  } else {
    door->process =
        std::make_unique<PtyProcess>(DOORS_BIN_DIR "/wrnfd", std::vector<std::string>{config}, (root / "door").string(),
                                     std::vector<std::string>{"LANG=C.UTF-8"}, handed_over);
  }
  Check(door->CallerSees(kMenuPrompt, 0),
        std::string("no menu on node ") + std::to_string(node) + " (" + NameOf(line) + ")");
  return door;
}

struct Window {
  double wall_ns;
  std::vector<bench::ProcessCost> doors;
  std::vector<bench::ProcessCost> sleeps;
};

bench::ProcessCost Minus(const bench::ProcessCost& after, const bench::ProcessCost& before) {
  return {after.cpu_ns - before.cpu_ns, after.sleeps - before.sleeps};
}

// Leaves the doors alone for `seconds` beside as many `sleep` processes, and
// returns what each cost meanwhile.
Window Idle(std::vector<std::unique_ptr<Door>>& doors, int seconds) {
  for (auto& door : doors) door->Drain();
  std::vector<pid_t> sleeps;
  for (size_t i = 0; i < doors.size(); ++i) sleeps.push_back(bench::StartSleep(seconds + 60));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all asleep, their start behind them

  std::vector<bench::ProcessCost> doors_before, sleeps_before;
  for (auto& door : doors) doors_before.push_back(bench::CostOf(door->pid()));
  for (pid_t pid : sleeps) sleeps_before.push_back(bench::CostOf(pid));
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  Window window;
  for (size_t i = 0; i < doors.size(); ++i) {
    window.doors.push_back(Minus(bench::CostOf(doors[i]->pid()), doors_before[i]));
  }
  for (size_t i = 0; i < sleeps.size(); ++i) window.sleeps.push_back(Minus(bench::CostOf(sleeps[i]), sleeps_before[i]));
  window.wall_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  for (pid_t pid : sleeps) bench::Stop(pid);
  return window;
}

bench::ProcessCost Total(const std::vector<bench::ProcessCost>& costs) {
  bench::ProcessCost total;
  for (const bench::ProcessCost& cost : costs) {
    total.cpu_ns += cost.cpu_ns;
    total.sleeps += cost.sleeps;
  }
  return total;
}

// "door / sleep" as a ratio; when sleep cost nothing at all, whether the
// door did too.
std::string Ratio(double door, double sleep) {
  char text[64];
  if (sleep > 0) {
    std::snprintf(text, sizeof text, "%.2f", door / sleep);
  } else {
    std::snprintf(text, sizeof text, door > 0 ? "sleep 0, door more" : "1 (both 0)");
  }
  return text;
}

double Percent(double cpu_ns, double wall_ns) { return 100.0 * cpu_ns / wall_ns; }

// The key-to-answer times of `presses` presses of 5 (show values), each
// after the door has gone back to sleep at its menu.
std::vector<double> KeyToAnswer(Door& door, int presses) {
  std::vector<double> latencies_ms;
  for (int i = 0; i < presses; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t seen = door.SeenSoFar();
    const auto sent = std::chrono::steady_clock::now();
    door.Press("5");
    Check(door.CallerSees(kAnswer, seen, 5000), std::string("no answer to key 5 on ") + NameOf(door.line));
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    const size_t answered = door.SeenSoFar();
    door.Press(" ");
    Check(door.CallerSees(kMenuPrompt, answered, 5000),
          std::string("the menu did not come back on ") + NameOf(door.line));
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  return latencies_ms;
}

// The key-to-answer times of a key that writes: `presses` presses of 1
// (save the current pair as the saved one) and 4 (reset the saved pair to 1
// and 1) in turn, each after the door has gone back to sleep, timed until
// the menu's prompt is back. The bench board's current pair is 1 and 2, so
// every press changes the caller's saved conference: each locks, reads and
// writes the caller's record in USERS.DAT (key 1 also reads DOORS.TMP) and
// redraws the menu from its screen file.
std::vector<double> WritingKeyToAnswer(Door& door, int presses) {
  std::vector<double> latencies_ms;
  for (int i = 0; i < presses; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string key = i % 2 == 0 ? "1" : "4";
    const size_t seen = door.SeenSoFar();
    const auto sent = std::chrono::steady_clock::now();
    door.Press(key);
    Check(door.CallerSees(kMenuPrompt, seen, 5000),
          "the menu did not come back after key " + key + " on " + NameOf(door.line));
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  return latencies_ms;
}

// `cat` with its input and output on `fd`, as a door is given its socket.
pid_t StartCatOn(int fd) {
  const pid_t pid = fork();
  Check(pid >= 0, "fork failed");
  if (pid == 0) {
    dup2(fd, 0);
    dup2(fd, 1);
    execlp("cat", "cat", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd);
  return pid;
}

// The same round trip with nothing behind the line but `cat`: a key in, the
// byte back, through the same kind of line and the same reading.
std::vector<double> EchoRoundTrip(Line line, int presses) {
  std::unique_ptr<LineEnd> socket_end;
  std::unique_ptr<PtyProcess> terminal;
  pid_t cat = -1;
  if (line == Line::kSocket) {
    int far_end = -1;
    socket_end = doorkit::testing::OpenCallerSocket(far_end);
    cat = StartCatOn(far_end);
  } else {
    terminal = std::make_unique<PtyProcess>(
        "/bin/sh", std::vector<std::string>{"-c", "stty raw -echo; echo ready; exec cat"}, "/");
    Check(terminal->WaitFor("ready"), "the echo did not start");
  }
  std::vector<double> latencies_ms;
  for (int i = 0; i < presses; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t seen = socket_end ? socket_end->output().size() : terminal->output().size();
    const auto sent = std::chrono::steady_clock::now();
    if (socket_end) {
      socket_end->Send("5");
      Check(socket_end->WaitFor("5", 5000, seen), "no echo on the socket");
    } else {
      terminal->Send("5");
      Check(terminal->WaitFor("5", 5000, seen), "no echo on the terminal");
    }
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
  }
  if (cat > 0) bench::Stop(cat);
  std::sort(latencies_ms.begin(), latencies_ms.end());
  return latencies_ms;
}

void EndAll(std::vector<std::unique_ptr<Door>>& doors) {
  size_t ended_well = 0;
  for (auto& door : doors) door->Press("6");
  for (auto& door : doors) {
    if (door->WaitForExit() == 0) ++ended_well;
  }
  Check(ended_well == doors.size(),
        std::to_string(doors.size() - ended_well) + " doors did not end with exit code 0 after key 6");
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int many = argc > 2 ? std::atoi(argv[2]) : 250;
  const int presses = argc > 3 ? std::atoi(argv[3]) : 30;
  // A line whose other end has gone must fail the check that wrote to it,
  // not end the benchmark without a word.
  signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Check(seconds > 0 && many > 0 && presses > 0, "usage: idle_bench [idle seconds] [doors at once] [key presses]");
  const fs::path root = fs::temp_directory_path() / ("idle-bench-" + std::to_string(getpid()));
  const Line kinds[] = {Line::kStandardIo, Line::kSocket, Line::kSerial};
  bench::MakeBoard(root, std::max(many, 3));

  // One door on each kind of line, beside one `sleep` each.
  std::vector<std::unique_ptr<Door>> one_each;
  for (int i = 0; i < 3; ++i) one_each.push_back(StartDoor(root, i + 1, kinds[i]));
  const Window single = Idle(one_each, seconds);
  std::printf("one door idle at the menu for %d s, beside `sleep` doing the same wait\n", seconds);
  std::printf("  %-14s %8s %9s %10s %12s   %s\n", "line", "wake-ups", "per 10 s", "CPU", "of one core",
              "CPU door / sleep");
  for (size_t i = 0; i < one_each.size(); ++i) {
    const bench::ProcessCost& door = single.doors[i];
    const bench::ProcessCost& sleep = single.sleeps[i];
    std::printf("  %-14s %8ld %9.2f %7.0f us %11.5f %%   %s (sleep: %ld wake-ups, %.0f us)\n", NameOf(kinds[i]),
                door.sleeps, 10.0 * static_cast<double>(door.sleeps) / seconds, door.cpu_ns / 1000,
                Percent(door.cpu_ns, single.wall_ns), Ratio(door.cpu_ns, sleep.cpu_ns).c_str(), sleep.sleeps,
                sleep.cpu_ns / 1000);
  }
  std::printf("  goals: standard I/O and socket at most 1 wake-up per 10 s and 0.005 %%; serial 1 wake-up a second\n");

  // Key to answer, each press after the door has gone back to sleep.
  std::printf(
      "key to answer over %d presses (5, then the values' prompt; a writing key, then the menu's prompt), against "
      "the line's own echo\n",
      presses);
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<double> door = KeyToAnswer(*one_each[i], presses);
    const std::vector<double> echo = EchoRoundTrip(kinds[i], presses);
    const double door_median = door[door.size() / 2], echo_median = echo[echo.size() / 2];
    std::printf("  %-14s median %.3f ms, worst %.3f ms; echo median %.3f ms; door / echo %.2f (goal: under 1 ms)\n",
                NameOf(kinds[i]), door_median, door.back(), echo_median, door_median / echo_median);
    const std::vector<double> writing = WritingKeyToAnswer(*one_each[i], presses);
    const double writing_median = writing[writing.size() / 2];
    std::printf(
        "  %-14s writing keys 1 and 4 in turn, to the menu's prompt: median %.3f ms, worst %.3f ms; door / echo "
        "%.2f (goal: under 1 ms)\n",
        NameOf(kinds[i]), writing_median, writing.back(), writing_median / echo_median);
  }
  EndAll(one_each);

  // A whole board: `many` doors at once, half on standard I/O, half on sockets.
  std::vector<std::unique_ptr<Door>> board;
  for (int node = 1; node <= many; ++node) {
    board.push_back(StartDoor(root, node, node % 2 ? Line::kStandardIo : Line::kSocket));
  }
  const Window all = Idle(board, seconds);
  const bench::ProcessCost doors = Total(all.doors), sleeps = Total(all.sleeps);
  std::printf("%d doors idle at once for %d s (half standard I/O, half sockets), beside %d `sleep`s\n", many, seconds,
              many);
  std::printf("  doors together: %ld wake-ups, %.0f us CPU, %.5f %% of one core (goal: at most 1 %%)\n", doors.sleeps,
              doors.cpu_ns / 1000, Percent(doors.cpu_ns, all.wall_ns));
  std::printf("  sleeps together: %ld wake-ups, %.0f us CPU, %.5f %% of one core\n", sleeps.sleeps,
              sleeps.cpu_ns / 1000, Percent(sleeps.cpu_ns, all.wall_ns));
  std::printf("  CPU doors / sleeps: %s\n", Ratio(doors.cpu_ns, sleeps.cpu_ns).c_str());
  EndAll(board);
  fs::remove_all(root);
  return 0;
}
