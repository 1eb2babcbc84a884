// The multi-node soak: a board with two nodes where, at the same time, each
// node runs caller after caller (a wrnms logon, then a wrnfd session on a pty
// that chooses areas and conferences and saves them) while two sysop-tool
// loops set fields of the same two user records over and over. Each writer
// owns its fields and checks, before every write of its own, that they still
// hold what it wrote last, so a lost update is seen when it happens; at the
// end every byte of every board file is checked against what the writers
// left in it and what was there before.
//
// The second case stalls one writer past the lock wait while it holds its
// record (strace delays its write by four seconds): the writers that give up
// waiting and go on must lose nothing either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "doorcommon/testing/board_builder.h"
#include "doorcommon/testing/sample_installation.h"
#include "doorkit/testing/drop_files.h"
#include "doorkit/testing/missing_program.h"
#include "doorkit/testing/pty_runner.h"

extern char** environ;

namespace {

using doorkit::testing::PtyProcess;

constexpr char kMenuPrompt[] = "Your choice (1-6): ";
constexpr char kAreaPrompt[] = "File area to set to ('0' to abort)? ";
constexpr char kConferencePrompt[] = "Message conference to set to ('0' to abort)? ";

// USERS.DAT: 1024-byte records; the fields the writers own, by offset.
constexpr auto kUserRecordLength = static_cast<int64_t>(doorcommon::testing::kUserRecordLength);
constexpr auto kSavedConference = static_cast<int64_t>(doorcommon::testing::kUsersSavedConferenceOffset);  // the doors'
constexpr auto kSavedFileArea = static_cast<int64_t>(doorcommon::testing::kUsersSavedFileAreaOffset);      // the doors'
struct ToolField {
  const char* name;
  int64_t offset;  // int32
};
constexpr ToolField kLong1{"Long1", 432};  // the first tool loop's
constexpr ToolField kLong2{"Long2", 436};  // the second tool loop's
constexpr ToolField kLong3{"Long3", 440};  // the stalled writer's
constexpr ToolField kLong4{"Long4", 444};  // the writer that waits it out
// DOORS.TMP: the session's current pair.
constexpr auto kCurrentFileArea = static_cast<int64_t>(doorcommon::testing::kHandoffFileAreaOffset);
constexpr auto kCurrentConference = static_cast<int64_t>(doorcommon::testing::kHandoffConferenceOffset);

// Areas and conferences 1 to 3 are open to both callers (level 20), so no
// choice is refused and no refusal pause slows the run.
constexpr int kChoices = 3;

const char* const kBoardFiles[] = {"board/main/MWORK/FAREA.DAT",   "board/main/MWORK/MCONF.DAT",
                                   "board/main/MWORK/NETWORK.DAT", "board/main/MWORK/USERS.DAT",
                                   "board/main/MWORK/USERS.SPF",   "board/main/MWORK/USERS.SPM",
                                   "board/node1/NWORK/DOORS.TMP",  "board/node2/NWORK/DOORS.TMP"};
constexpr char kUsers[] = "board/main/MWORK/USERS.DAT";

// How much each writer does in one run.
struct Amounts {
  int callers_per_node;
  int choices_per_session;  // each: an area, a conference, then save
  int tool_writes_per_loop;
};

// A node and its caller: the node's door installation and the caller's user
// record, with what that caller's saved and current pair must be.
struct Node {
  std::string name;  // "node1"
  std::string door;  // below the root
  uint16_t user_record;
  std::string caller;  // as the drop file names them
  int16_t saved_conference;
  int16_t saved_file_area;
  int16_t current_conference;
  int16_t current_file_area;
};

// Lost updates and other faults, gathered from every writer's thread.
class Findings {
 public:
  void Add(const std::string& finding) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (findings_.size() < 20) findings_.push_back(finding);
  }
  std::string Text() const {
    std::lock_guard<std::mutex> hold(mutex_);
    std::string text;
    for (const std::string& finding : findings_) text += finding + "\n";
    return text;
  }
  bool Empty() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return findings_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> findings_;
};

std::string DoorSys(const std::string& caller) {
  return doorkit::testing::TextDropFile(
      52, {{1, "COM1:"}, {2, "38400"}, {5, "38400"}, {10, caller}, {18, "1800"}, {19, "30"}, {20, "NG"}}, "\n");
}

// Runs a program to its end with its output thrown away; its exit code, or
// 128 + the signal that ended it.
int RunToEnd(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class BoardSoakTest : public doorcommon::testing::SampleInstallationTest {
 protected:
  void SetUp() override {
    SampleInstallationTest::SetUp();
    if (HasFatalFailure()) return;
    // A second node and a door installation for it, and a drop file on each
    // node for its caller.
    const std::string setup = "cp -r '" + root_ + "/board/node1' '" + root_ + "/board/node2' && cp -r '" + root_ +
                              "/door' '" + root_ +
                              "/door2' && sed -i 's|^THISNODE=../board/node1|"
                              "THISNODE=../board/node2|' '" +
                              root_ + "/door2/DOOR.CFG'";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    nodes_ = {{"node1", "door", 2, "Ada Reed", 4, 4, 2, 1},  // as the sample board has them
              {"node2", "door2", 5, "Dan Heron", 3, 2, 2, 1}};
    for (const Node& node : nodes_) {
      std::ofstream(root_ + "/board/" + node.name + "/DOOR.SYS", std::ios::binary) << DoorSys(node.caller);
      std::ofstream(root_ + "/" + node.door + "/DOOR.CFG", std::ios::binary | std::ios::app)
          << "\r\nDOORFILE=" << root_ << "/board/" << node.name << "/DOOR.SYS\r\n";
    }
    Wrnboard("set '" + root_ + "/board/node2' DOORS.TMP UserRecord 5");
    Wrnboard("set '" + root_ + "/board/main' USERS.DAT 5 SavedConference 3");
    Wrnboard("set '" + root_ + "/board/main' USERS.DAT 5 SavedFileArea 2");
    for (const char* file : kBoardFiles) before_.push_back(Read(file));
  }

  // The bytes at `offset` of a file below the root, little-endian.
  int64_t NumberAt(const std::string& relative, int64_t offset, int size) const {
    const int fd = open((root_ + "/" + relative).c_str(), O_RDONLY | O_CLOEXEC);
    uint8_t bytes[4] = {};
    const ssize_t got = fd < 0 ? -1 : pread(fd, bytes, static_cast<size_t>(size), offset);
    if (fd >= 0) close(fd);
    if (got != size) return INT64_MIN;
    if (size == 2) return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
  }
  int64_t UserField(uint16_t record, int64_t offset, int size) const {
    return NumberAt(kUsers, (record - 1) * kUserRecordLength + offset, size);
  }

  // One caller's visit on a node: the logon, then a session that makes
  // `choices` choices of area and conference, saving each pair, and now and
  // then resets the saved pair. Before and after each of its writes it checks
  // the caller's saved pair on file.
  void Visit(Node& node, int visit, int choices, Findings& findings, std::atomic<int>& operations) {
    const std::string where = node.name + " caller " + std::to_string(visit) + ": ";
    const std::string door_dir = root_ + "/" + node.door;
    const std::string doors_tmp = "board/" + node.name + "/NWORK/DOORS.TMP";
    {
      PtyProcess logon(DOORS_BIN_DIR "/wrnms", {"DOOR.CFG"}, door_dir);
      if (const int code = logon.WaitForExit(); code != 0) {
        return findings.Add(where + "wrnms ended with " + std::to_string(code) + ": " + Read(node.door + "/wrnms.err"));
      }
      ++operations;
      node.current_conference = node.saved_conference;
      node.current_file_area = node.saved_file_area;
      if (NumberAt(doors_tmp, kCurrentConference, 2) != node.current_conference ||
          NumberAt(doors_tmp, kCurrentFileArea, 2) != node.current_file_area) {
        findings.Add(where + "the logon made the current pair " +
                     std::to_string(NumberAt(doors_tmp, kCurrentConference, 2)) + "/" +
                     std::to_string(NumberAt(doors_tmp, kCurrentFileArea, 2)) + ", not the saved " +
                     std::to_string(node.saved_conference) + "/" + std::to_string(node.saved_file_area));
      }
    }

    PtyProcess session(DOORS_BIN_DIR "/wrnfd", {"DOOR.CFG"}, door_dir, {"LANG=C.UTF-8"});
    auto step = [&](const std::string& keys, const char* expect, const std::string& what) {
      const size_t from = session.output().size();
      session.Send(keys);
      if (session.WaitFor(expect, 15000, from)) return true;
      findings.Add(where + what + ": no \"" + expect +
                   "\" in time; the session showed: " + session.output().substr(from, 300));
      return false;
    };
    auto saved_pair_is = [&](int64_t conference, int64_t file_area, const std::string& when) {
      const int64_t on_file_conference = UserField(node.user_record, kSavedConference, 2);
      const int64_t on_file_area = UserField(node.user_record, kSavedFileArea, 2);
      if (on_file_conference == conference && on_file_area == file_area) return;
      findings.Add(where + "record " + std::to_string(node.user_record) + " " + when + " holds the saved pair " +
                   std::to_string(on_file_conference) + "/" + std::to_string(on_file_area) + ", not " +
                   std::to_string(conference) + "/" + std::to_string(file_area));
    };
    if (!session.WaitFor(kMenuPrompt, 15000)) {
      return findings.Add(where + "wrnfd showed no menu: " + session.output().substr(0, 300));
    }
    // A choice sets the saved and the current value; saving copies the
    // current pair to the saved one, a reset makes the saved pair 1/1.
    for (int choice = 0; choice < choices; ++choice) {
      const int16_t area = static_cast<int16_t>(1 + (visit + choice) % kChoices);
      const int16_t conference = static_cast<int16_t>(1 + (visit + 2 * choice) % kChoices);
      saved_pair_is(node.saved_conference, node.saved_file_area, "before a choice");
      if (!step("2", kAreaPrompt, "choosing a file area") ||
          !step(std::to_string(area) + "\r", kMenuPrompt, "file area " + std::to_string(area))) {
        return;
      }
      node.current_file_area = node.saved_file_area = area;
      saved_pair_is(node.saved_conference, node.saved_file_area, "after choosing a file area");
      if (!step("3", kConferencePrompt, "choosing a conference") ||
          !step(std::to_string(conference) + "\r", kMenuPrompt, "conference " + std::to_string(conference))) {
        return;
      }
      node.current_conference = node.saved_conference = conference;
      saved_pair_is(node.saved_conference, node.saved_file_area, "after choosing a conference");
      operations += 2;
      const bool reset = choice % 5 == 4;
      if (!step(reset ? "4" : "1", kMenuPrompt, reset ? "resetting the saved pair" : "saving the pair")) return;
      ++operations;
      node.saved_conference = reset ? 1 : node.current_conference;
      node.saved_file_area = reset ? 1 : node.current_file_area;
      saved_pair_is(node.saved_conference, node.saved_file_area, "after a save");
    }
    session.Send("6");
    if (const int code = session.WaitForExit(); code != 0) {
      findings.Add(where + "wrnfd ended with " + std::to_string(code) + ": " + Read(node.door + "/wrnfd.err"));
    }
  }

  // A sysop-tool loop: sets `field` of both callers' records to a new value
  // again and again, checking first that the last value it wrote is still
  // there. Returns the last value written to each record.
  std::vector<int32_t> ToolLoop(ToolField field, int32_t base, int writes, Findings& findings,
                                std::atomic<int>& operations) {
    std::vector<int32_t> last(nodes_.size(), 0);
    std::vector<bool> written(nodes_.size(), false);
    for (int i = 0; i < writes; ++i) {
      const size_t which = static_cast<size_t>(i) % nodes_.size();
      const uint16_t record = nodes_[which].user_record;
      const int64_t on_file = UserField(record, field.offset, 4);
      if (written[which] && on_file != last[which]) {
        findings.Add(std::string(field.name) + " of USERS.DAT record " + std::to_string(record) + " went from " +
                     std::to_string(last[which]) + " to " + std::to_string(on_file) + ": an update was lost");
      }
      const int32_t value = base + i;
      const int code = RunToEnd({DOORS_BIN_DIR "/wrnboard", "set", root_ + "/board/main", "USERS.DAT",
                                 std::to_string(record), field.name, std::to_string(value)});
      if (code != 0) {
        findings.Add("wrnboard set " + std::string(field.name) + " ended with " + std::to_string(code));
        continue;
      }
      ++operations;
      last[which] = value;
      written[which] = true;
    }
    return last;
  }

  // Everything at once, then the check of every byte. `also` runs beside
  // the writers (the stalled writer); the fields it leaves are in
  // extra_fields_.
  void Soak(const Amounts& amounts, const std::function<void(Findings&)>& also = {}) {
    Findings findings;
    std::atomic<int> operations = 0;
    std::vector<int32_t> long1, long2;
    {
      std::vector<std::thread> writers;
      for (Node& node : nodes_) {
        writers.emplace_back([&, node_ptr = &node] {
          for (int visit = 0; visit < amounts.callers_per_node; ++visit) {
            Visit(*node_ptr, visit, amounts.choices_per_session, findings, operations);
          }
        });
      }
      writers.emplace_back(
          [&] { long1 = ToolLoop(kLong1, 100000, amounts.tool_writes_per_loop, findings, operations); });
      writers.emplace_back(
          [&] { long2 = ToolLoop(kLong2, 200000, amounts.tool_writes_per_loop, findings, operations); });
      if (also) writers.emplace_back([&] { also(findings); });
      for (std::thread& writer : writers) writer.join();
    }
    EXPECT_TRUE(findings.Empty()) << findings.Text();
    const int expected_operations =
        static_cast<int>(nodes_.size()) * amounts.callers_per_node * (1 + 3 * amounts.choices_per_session) +
        2 * amounts.tool_writes_per_loop;
    EXPECT_EQ(operations.load(), expected_operations);

    // What every file must hold now: the bytes it held before, with each
    // writer's fields as that writer left them.
    std::vector<std::string> expected = before_;
    auto put = [&](const char* file, int64_t offset, int64_t value, int size) {
      for (size_t f = 0; f < std::size(kBoardFiles); ++f) {
        if (std::string(kBoardFiles[f]) != file) continue;
        for (int b = 0; b < size; ++b) {
          expected[f][static_cast<size_t>(offset + b)] = static_cast<char>((value >> (8 * b)) & 0xff);
        }
      }
    };
    for (size_t n = 0; n < nodes_.size(); ++n) {
      const Node& node = nodes_[n];
      const int64_t record_start = (node.user_record - 1) * kUserRecordLength;
      put(kUsers, record_start + kSavedConference, node.saved_conference, 2);
      put(kUsers, record_start + kSavedFileArea, node.saved_file_area, 2);
      put(kUsers, record_start + kLong1.offset, long1[n], 4);
      put(kUsers, record_start + kLong2.offset, long2[n], 4);
      const std::string doors_tmp = "board/" + node.name + "/NWORK/DOORS.TMP";
      put(doors_tmp.c_str(), kCurrentConference, node.current_conference, 2);
      put(doors_tmp.c_str(), kCurrentFileArea, node.current_file_area, 2);
    }
    for (const auto& [record, field, value] : extra_fields_) {
      put(kUsers, (record - 1) * kUserRecordLength + field.offset, value, 4);
    }
    for (size_t f = 0; f < std::size(kBoardFiles); ++f) {
      const std::string now = Read(kBoardFiles[f]);
      ASSERT_EQ(now.size(), expected[f].size()) << kBoardFiles[f] << " changed its length";
      const int64_t record_length = std::string(kBoardFiles[f]) == kUsers ? kUserRecordLength : 1 << 30;
      std::string differences;
      for (size_t at = 0; at < now.size() && differences.size() < 600; ++at) {
        if (now[at] == expected[f][at]) continue;
        differences += " record " + std::to_string(static_cast<int64_t>(at) / record_length + 1) + " byte " +
                       std::to_string(static_cast<int64_t>(at) % record_length) + " is " +
                       std::to_string(static_cast<uint8_t>(now[at])) + ", not " +
                       std::to_string(static_cast<uint8_t>(expected[f][at])) + ";";
      }
      EXPECT_EQ(differences, "") << kBoardFiles[f] << ":" << differences;
    }
  }

  std::vector<Node> nodes_;
  std::vector<std::string> before_;
  struct ExtraField {
    uint16_t record;
    ToolField field;
    int32_t value;
  };
  std::vector<ExtraField> extra_fields_;  // set by writers other than the loops
};

TEST_F(BoardSoakTest, ConcurrentWritersLoseNothing) {
  Soak({.callers_per_node = 15, .choices_per_session = 8, .tool_writes_per_loop = 1000});
}

TEST_F(BoardSoakTest, StalledWriterLosesNothing) {
  if (!doorkit::testing::ProgramInstalled("strace")) {
    DOORS_SKIP_FOR_MISSING_PROGRAM("strace is missing (apt-get install strace): the stalled writer cannot be made");
  }
  if (RunToEnd({"strace", "-o", "/dev/null", "true"}) != 0) {
    GTEST_SKIP() << "strace cannot trace here: the stalled writer cannot be made";
  }
  const uint16_t record = nodes_[0].user_record;
  const std::string trace = root_ + "/stall.trace";
  extra_fields_ = {{record, kLong3, 777}, {record, kLong4, 4242}};
  Soak({.callers_per_node = 6, .choices_per_session = 5, .tool_writes_per_loop = 1500}, [&](Findings& findings) {
    // The stalled writer reads the record under its lock, then its write is
    // held back four seconds, past the three-second lock wait of the rest.
    std::thread stalled([&] {
      // (A sanitizer build's leak check cannot run under a tracer.)
      const int code = RunToEnd({"strace",
                                 "-f",
                                 "-qq",
                                 "-o",
                                 trace,
                                 "-E",
                                 "ASAN_OPTIONS=detect_leaks=0",
                                 "-e",
                                 "trace=pwrite64",
                                 "-e",
                                 "signal=none",
                                 "-e",
                                 "inject=pwrite64:delay_enter=4000000",
                                 DOORS_BIN_DIR "/wrnboard",
                                 "set",
                                 root_ + "/board/main",
                                 "USERS.DAT",
                                 std::to_string(record),
                                 kLong3.name,
                                 "777"});
      if (code != 0) findings.Add("the stalled wrnboard set ended with " + std::to_string(code));
    });
    // strace writes the call out as the delay starts: from then on the
    // stalled writer holds the record with its copy of it.
    bool stalling = false;
    for (int wait = 0; wait < 1000 && !stalling; ++wait) {
      stalling = Read("stall.trace").find("pwrite64(") != std::string::npos;
      if (!stalling) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!stalling) findings.Add("the stalled writer never reached its write");
    // This writer waits out the lock wait and goes on while the other still
    // holds its stale copy of the record.
    const int code = RunToEnd({DOORS_BIN_DIR "/wrnboard", "set", root_ + "/board/main", "USERS.DAT",
                               std::to_string(record), kLong4.name, "4242"});
    if (code != 0) findings.Add("wrnboard set Long4 ended with " + std::to_string(code));
    stalled.join();
    const int64_t long4 = UserField(record, kLong4.offset, 4);
    if (long4 != 4242) {
      findings.Add("Long4 of USERS.DAT record " + std::to_string(record) + " is " + std::to_string(long4) +
                   " after the stalled writer finished: the update made while it stalled was lost");
    }
  });
}

}  // namespace
