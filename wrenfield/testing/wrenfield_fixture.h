// Test fixture for Wrenfield in-process: a door directory with recognisable
// screens, a small board, a scripted caller and a fake clock, wholly in
// memory (the kit's in-memory file system, which the board library is put
// on too); a test that reached the disk fails.
#ifndef WRENFIELD_TESTING_WRENFIELD_FIXTURE_H_
#define WRENFIELD_TESTING_WRENFIELD_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/reset_for_testing.h"
#include "doorcommon/door_files.h"
#include "doorcommon/testing/board_builder.h"
#include "doorkit/testing/kit_fixture.h"
#include "fileseam/system_file_system.h"
#include "fileseam/testing/memory_file_system.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield::testing {

using doorcommon::testing::BoardBuilder;

// The byte offsets at which two files differ (the longer one's tail counts).
inline std::set<size_t> ChangedOffsets(const std::string& before, const std::string& after) {
  std::set<size_t> changed;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.insert(i);
  }
  return changed;
}

inline std::set<size_t> Span(size_t offset, size_t width) {
  std::set<size_t> offsets;
  for (size_t i = 0; i < width; ++i) offsets.insert(offset + i);
  return offsets;
}

class WrenfieldFixture : public doorkit::testing::KitFixture {
 protected:
  // Areas: 1 open to all, 2 needs 50 or 100, 3 private needing 10 or 200,
  // 4 needs 300 or 20, 5 private and open, 6 private needing 100 or 200.
  // Conferences: 1 open, 2 needs 50, 3 and 4 private and open. User 1 is the
  // sysop (255), user 2 JO CALLER (20), who may use private areas 5 and 6
  // and private conference 3. DOORS.TMP hands over user 2 with file area 4
  // and conference 2.
  void SetUp() override {
    KitFixture::SetUp();
    disk_calls_ = fileseam::SystemFileCalls();
    boarddata::ResetAllUnitsForTesting();
    fake_.clock.SetWallClock(1996, 1, 31, 23, 59, 59);
    // Each screen shows its own name: "[main.ans]".
    for (const doorcommon::ScreenFiles& screen : doorcommon::kScreenFiles) {
      WriteFile(std::string(screen.ansi), "\x1b[0m[" + std::string(screen.ansi) + "]");
      WriteFile(std::string(screen.plain), "[" + std::string(screen.plain) + "]");
    }
    WriteFile(std::string(doorcommon::kExcludedNamesFile), "TWIT USER\r\n");
    WriteFile(std::string(doorcommon::kExcludedLevelsFile), "5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n");
    board_ = std::make_unique<BoardBuilder>(dir() + "/main", dir() + "/node1", files());
    board_->AddArea(0, 0, false);
    board_->AddArea(50, 100, false);
    board_->AddArea(10, 200, true);
    board_->AddArea(300, 20, false);
    board_->AddArea(0, 0, true);
    board_->AddArea(100, 200, true);
    board_->AddConference(0, 0, false);
    board_->AddConference(50, 50, false);
    board_->AddConference(0, 0, true);
    board_->AddConference(0, 0, true);
    board_->AddUser("SYSOP", 255, 1, 1);
    board_->AddUser("JO CALLER", 20, 1, 1);
    board_->GrantArea(2, 5);
    board_->GrantArea(2, 6);
    board_->GrantConference(2, 3);
    board_->WriteHandoff(2, 4, 2);
    WriteFile("door.cfg",
              "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nMAINNODE=" + dir() + "/main\r\nTHISNODE=" + dir() + "/node1\r\n");
  }
  void TearDown() override {
    boarddata::ResetAllUnitsForTesting();
    KitFixture::TearDown();
    // Everything ran in memory: the real file system was never called.
    EXPECT_EQ(fileseam::SystemFileCalls(), disk_calls_);
  }

  fileseam::testing::MemoryFileSystem& files() { return fake_.files(); }
  // Moves a file to another name, as a sysop would; false when it is missing.
  bool Rename(const std::string& from, const std::string& to) {
    if (!files().Exists(from)) return false;
    files().WriteFile(to, files().Contents(from));
    files().Remove(from);
    return true;
  }
  void RemoveFile(const std::string& path) { files().Remove(path); }

  // Runs Wrenfield in local mode with the caller typing `keys`; the input
  // ends after them. Returns the exit code.
  int RunDoor(const std::string& keys) {
    fake_.console.Type(keys);
    fake_.console.EndInput();
    const int code = Run([] { RunWrenfield("NONE"); });
    EndSession();
    boarddata::ResetAllUnitsForTesting();
    return code;
  }

  std::string Users() const { return board_->MainFile("MWORK/USERS.DAT"); }
  std::string Handoff() const { return board_->NodeFile("NWORK/DOORS.TMP"); }
  static size_t UserField(uint16_t user, size_t offset) {
    return (user - 1u) * doorcommon::testing::kUserRecordLength + offset;
  }
  size_t Count(const std::string& text) const {
    size_t count = 0;
    for (size_t at = output().find(text); at != std::string::npos; at = output().find(text, at + 1)) ++count;
    return count;
  }

  // The library works on the kit's files for the whole test.
  boarddata::testing::UseFilesForLibrary library_files_{fake_.files()};
  uint64_t disk_calls_ = 0;
  std::unique_ptr<BoardBuilder> board_;
};

// The colours of the door's texts as the caller's terminal gets them.
inline constexpr char kYellow[] = "\x1b[0;1;33;40m";
inline constexpr char kLightGreen[] = "\x1b[0;1;32;40m";
inline constexpr char kBrightWhite[] = "\x1b[0;1;37;40m";
inline constexpr char kLightRed[] = "\x1b[0;1;31;40m";
inline constexpr char kBlack[] = "\x1b[0;30;40m";

}  // namespace wrenfield::testing

#endif  // WRENFIELD_TESTING_WRENFIELD_FIXTURE_H_
