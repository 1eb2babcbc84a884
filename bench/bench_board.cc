// Scratch boards and process costs for the benchmarks.
#include "bench_board.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {

namespace fs = std::filesystem;

// Ends through std::exit, so destructors of the callers' local objects do not run.
void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
  }
}

std::string DoorSys(const std::string& name) {
  std::string text;
  for (int line = 1; line <= 52; ++line) {
    std::string value;
    if (line == 1) value = "COM1:";
    if (line == 2 || line == 5) value = "38400";
    if (line == 10) value = name;
    if (line == 19) value = "30";
    if (line == 20) value = "GR";
    text += value + "\n";
  }
  return text;
}

fs::path NodeDir(const fs::path& root, int node) { return root / "board" / ("node" + std::to_string(node)); }

void MakeBoard(const fs::path& root, int nodes) {
  fs::create_directories(root);
  // The recursive copy makes root/door itself but not its parent, hence the create_directories
  // before it.
  fs::copy(DOORS_SOURCE_DIR "/examples/door", root / "door", fs::copy_options::recursive);
  const std::string sample = std::string(DOORS_BIN_DIR) + "/wrnboard sample '" + (root / "board/main").string() +
                             "' '" + NodeDir(root, 1).string() + "' >/dev/null";
  Check(std::system(sample.c_str()) == 0, "wrnboard sample failed");
  // The sample command has already made node 1, so with nodes = 3 this copies it to node2 and
  // node3, and with 1 it copies nothing.
  for (int node = 2; node <= nodes; ++node) {
    fs::copy(NodeDir(root, 1), NodeDir(root, node), fs::copy_options::recursive);
  }
}

std::string WriteNodeConfig(const fs::path& root, int node, const std::string& drop_file, const std::string& extra) {
  std::ifstream in(root / "door/DOOR.CFG", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string config = text.str();
  const std::string sample_node = "THISNODE=../board/node1";
  const size_t at = config.find(sample_node);
  Check(at != std::string::npos, "the sample DOOR.CFG has no THISNODE=../board/node1");
  config.replace(at, sample_node.size(), "THISNODE=../board/node" + std::to_string(node));
  // The leading line end keeps DOORFILE= on a line of its own even if the sample's last line is
  // unterminated. `extra` is appended as it stands, so it must bring its own line ends.
  if (!drop_file.empty()) config += "\r\nDOORFILE=" + (NodeDir(root, node) / drop_file).string() + "\r\n";
  config += extra;
  const std::string name = "NODE" + std::to_string(node) + ".CFG";
  std::ofstream(root / "door" / name, std::ios::binary) << config;
  return name;
}

ProcessCost CostOf(pid_t pid) {
  ProcessCost cost;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream schedstat(proc + "/schedstat");
  schedstat >> cost.cpu_ns;
  // A file that did not open and a first field that is no number both fail the stream, so one
  // check covers both.
  Check(static_cast<bool>(schedstat), "cannot read " + proc + "/schedstat");
  std::ifstream status(proc + "/status");
  std::string line;
  bool found = false;
  while (std::getline(status, line)) {
    // Matching from the start of the line keeps out nonvoluntary_ctxt_switches, which contains the
    // same words.
    if (line.starts_with("voluntary_ctxt_switches:")) {
      cost.sleeps = std::atol(line.c_str() + line.find(':') + 1);
      found = true;
    }
  }
  Check(found, "no voluntary_ctxt_switches in " + proc + "/status");
  return cost;
}

pid_t StartSleep(int seconds) {
  const pid_t pid = fork();
  Check(pid >= 0, "fork failed");
  if (pid == 0) {
    const std::string arg = std::to_string(seconds);
    execlp("sleep", "sleep", arg.c_str(), static_cast<char*>(nullptr));
    // Reached only if the exec failed; _exit keeps the child from flushing its copy of the
    // parent's output buffers.
    _exit(127);
  }
  return pid;
}

// The pid must be a child of this process: waitpid then reaps it, so no zombie is left behind.
void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace bench
