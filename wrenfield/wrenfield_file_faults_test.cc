// Wrenfield in-process when a board file fails while the caller's choice is
// stored, with the caller still there, gone before the store began, or
// going while the failing call is under way: the exit code the board sees
// (20 while the caller is there, 7 once they are gone) and the lines of the
// error file, which name the failed call and, once the caller is gone, that
// too. A close that fails after the write says that the change may not have
// been stored, for which record and caller.
#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "doorkit/program.h"
#include "doorkit/testing/log_text.h"
#include "wrenfield/testing/wrenfield_fixture.h"
#include "wrenfield/wrenfield.h"

namespace wrenfield {
namespace {

using Call = fileseam::Call;
using doorkit::testing::MaskStamps;

// When the caller's line goes, relative to the failing call.
enum class Carrier { kPresent, kGoneBefore, kGoesDuring };

class WrenfieldFileFaultsTest : public testing::WrenfieldFixture {
 protected:
  std::string UsersPath() const { return dir() + "/main/MWORK/USERS.DAT"; }
  std::string HandoffPath() const { return dir() + "/node1/NWORK/DOORS.TMP"; }

  // Runs the door as the program does (its run-time errors included) with
  // the caller choosing file area 5 (private, granted to them) and then
  // quitting, which changes both the saved and the current area; `arm` runs while the
  // area's number is typed, right before the choice is stored.
  int ChooseFileArea5(const std::function<void()>& arm) {
    fake_.console.Type("2");
    fake_.console.Type("5");
    fake_.console.Then(arm);
    fake_.console.Type("\r");
    fake_.console.Type("6");
    fake_.console.EndInput();
    const int code = doorkit::RunProgram([] { RunWrenfield("NONE"); });
    boarddata::ResetAllUnitsForTesting();
    files().ClearFailures();
    return code;
  }
};

// One failing call of the store.
struct Failure {
  const char* what;
  Call call;
  bool on_users;  // USERS.DAT, else DOORS.TMP
  int error;
  int times;               // calls that fail; -1: every one (a file server gone away)
  const char* first_line;  // after "Error 20 - " or in the carrier's report; %U is USERS.DAT's path, %H DOORS.TMP's
  const char* detail;      // the door's detail line, "" for none; %W is the place ErrorDetail adds
};

const Failure kFailures[] = {
    {"UsersOpen", Call::kOpen, true, EIO, -1, "UsersOpenRead: cannot open %U: Input/output error", ""},
    {"UsersRead", Call::kReadAt, true, EIO, 1, "UsersOpenRead: cannot read %U: Input/output error", ""},
    {"UsersWrite", Call::kWriteAt, true, ENOSPC, 1, "UsersWriteClose: cannot write %U: No space left on device", ""},
    {"UsersClose", Call::kClose, true, EBADFD, 1, "UsersWriteClose: cannot close %U: File descriptor in bad state",
     "      * The change to USERS.DAT record 2 (JO CALLER) may not have been stored: closing %U failed: File "
     "descriptor in bad state%W"},
    {"HandoffClose", Call::kClose, false, EIO, 1, "DoorsTmpWriteClose: cannot close %H: Input/output error",
     "      * The change to DOORS.TMP (the current file area and conference of JO CALLER, USERS.DAT record 2) may "
     "not have been stored: closing %H failed: Input/output error%W"},
};

class WrenfieldFileFaultsTableTest : public WrenfieldFileFaultsTest,
                                     public ::testing::WithParamInterface<std::tuple<int, Carrier>> {
 protected:
  std::string Expand(std::string text) const {
    const std::pair<std::string, std::string> names[] = {
        {"%U", UsersPath()},
        {"%H", HandoffPath()},
        {"%W", "; configuration " + dir() + "/door.cfg, local session, current directory " + dir()}};
    for (const auto& [name, value] : names) {
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
      }
    }
    return text;
  }
};

TEST_P(WrenfieldFileFaultsTableTest, ExitCodeAndErrorFileLines) {
  const Failure& f = kFailures[std::get<0>(GetParam())];
  const Carrier carrier = std::get<1>(GetParam());
  const std::string users = UsersPath();
  const std::string path = f.on_users ? users : HandoffPath();
  const std::string users_before = Users();
  const std::string handoff_before = Handoff();
  const int code = ChooseFileArea5([&] {
    files().Fail(f.call, path, f.error, f.times);
    auto hang_up = [this] { fake_.console.HangUp(); };
    // Before: at the first call of the store, the look at USERS.DAT's
    // length before the caller's record is opened.
    if (carrier == Carrier::kGoneBefore) files().During(Call::kStat, users, hang_up);
    if (carrier == Carrier::kGoesDuring) files().During(f.call, path, hang_up);
  });
  const std::string log = MaskStamps(ReadFile("wrnfd.err"));
  const std::string first_line = Expand(f.first_line);
  const std::string detail = *f.detail == '\0' ? "" : Expand(f.detail) + "\r\n";
  if (carrier == Carrier::kPresent) {
    EXPECT_EQ(code, 20);
    EXPECT_EQ(log, "Error 20 - " + first_line + ". MM-DD-YYYY HH:MM:SS\r\n" + detail);
    EXPECT_NE(output().find("Returning to the "), std::string::npos);
  } else {
    EXPECT_EQ(code, 7);
    EXPECT_EQ(log,
              "Error # 7 occured within the DoorKit SUB.\r\n"
              "      * Carrier lost: the line has hung up.\r\n"
              "      * A board file failed meanwhile: " +
                  first_line + ".\r\n" + detail + "  At MM-DD-YYYY HH:MM:SS, local session, caller SAM SYSOP\r\n");
  }
  // Nothing the door did not get to: DOORS.TMP is written only after
  // USERS.DAT, and a failure before the USERS.DAT write went through
  // leaves the user file as it was.
  if (f.on_users) {
    EXPECT_EQ(Handoff(), handoff_before);
  }
  if (f.on_users && f.call != Call::kClose) {
    EXPECT_EQ(Users(), users_before);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCallAndCarrier, WrenfieldFileFaultsTableTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFailures))),
                                            ::testing::Values(Carrier::kPresent, Carrier::kGoneBefore,
                                                              Carrier::kGoesDuring)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Carrier>>& param) {
                           const Carrier carrier = std::get<1>(param.param);
                           return std::string(kFailures[std::get<0>(param.param)].what) +
                                  (carrier == Carrier::kPresent      ? "_CallerPresent"
                                   : carrier == Carrier::kGoneBefore ? "_HungUpBefore"
                                                                     : "_HungUpDuring");
                         });

}  // namespace
}  // namespace wrenfield
