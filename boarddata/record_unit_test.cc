// The standard record operations, through the file-area, conference, network
// and user units: creating a missing file, whole-record transfers, counting,
// the record-number guard, paths and their case-insensitive lookup, and the
// network-name lists.
#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "boarddata/board_file_error.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/network.h"
#include "boarddata/record_layout.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"
#include "boarddata/work_dir.h"

namespace boarddata {
namespace {

using testing::Pattern;
using testing::TestBoard;

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// A record file with record n named "Rn" (a Name field at offset 0, as in all
// four record units).
std::vector<uint8_t> NamedRecords(int records, size_t length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(records) * length, 0);
  for (int n = 1; n <= records; ++n) {
    std::string name = "R" + std::to_string(n);
    std::copy(name.begin(), name.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(n - 1) * length));
  }
  return bytes;
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST(RecordFile, MissingFileIsCreatedEmptyAndReadsAsZeros) {
  TestBoard board;
  FAreaOpenRead(1);
  EXPECT_TRUE(board.Exists("MWORK/FAREA.DAT"));
  EXPECT_EQ(board.Size("MWORK/FAREA.DAT"), 0);
  EXPECT_EQ(FAreaCount(), 0);
  FAreaClose();
  EXPECT_EQ(FAreaGetName(), "");
  EXPECT_EQ(FAreaGetSecurityLevel1(), 0);
  EXPECT_EQ(FAreaGetPrivate(), 0);
}

TEST(RecordFile, PartialLastRecordIsNotCountedAndReadsZeroFilled) {
  TestBoard board;
  const std::vector<uint8_t> bytes = Pattern(3 * 4096 + 100);
  board.Write("MWORK/FAREA.DAT", bytes);
  FAreaOpen();
  FAreaRead(4);
  EXPECT_EQ(FAreaCount(), 3);
  FAreaWriteClose(5);  // the buffer as record 5 shows what was read
  const std::vector<uint8_t> after = board.Read("MWORK/FAREA.DAT");
  ASSERT_EQ(after.size(), 5u * 4096);
  EXPECT_EQ(Slice(after, 4 * 4096, 100), Slice(bytes, 3 * 4096, 100));
  EXPECT_EQ(Slice(after, 4 * 4096 + 100, 3996), std::vector<uint8_t>(3996, 0));
  EXPECT_EQ(Slice(after, 3 * 4096 + 100, 3996), std::vector<uint8_t>(3996, 0));  // the gap
}

TEST(RecordFile, RecordsBeyondTheEndReadAsEmpty) {
  TestBoard board;
  board.Write("MWORK/USERS.DAT", NamedRecords(3, 1024));
  UsersOpenRead(2);
  EXPECT_EQ(UsersGetName(), "R2");
  EXPECT_EQ(UsersCount(), 3);
  UsersClose();
  for (uint16_t n : {uint16_t{5}, uint16_t{40000}, uint16_t{65535}}) {
    UsersOpenRead(n);
    EXPECT_EQ(UsersGetName(), "") << n;
    EXPECT_EQ(UsersGetSecurityLevel(), 0);
    EXPECT_EQ(UsersGetSavedFileArea(), 0);
    UsersClose();
  }
  EXPECT_EQ(board.Size("MWORK/USERS.DAT"), 3 * 1024);
}

TEST(RecordFile, HighUserRecordNumbersAddressPast32Bits) {
  TestBoard board;
  board.Sparse("MWORK/USERS.DAT", 65535LL * 1024);
  board.WriteAt("MWORK/USERS.DAT", 65534LL * 1024, {'L', 'a', 's', 't', 0});
  UsersOpenRead(65535);
  EXPECT_EQ(UsersGetName(), "Last");
  UsersSetSecurityLevel(9);
  UsersWriteClose(65535);
  EXPECT_EQ(board.ReadAt("MWORK/USERS.DAT", 65534LL * 1024 + 408, 2), (std::vector<uint8_t>{9, 0}));
}

// An out-of-range record number makes the whole operation do nothing: no
// open, no close, no transfer, and the buffer keeps the record read before.
TEST(RecordNumberGuard, OutOfRangeCallsDoNothingAtAll) {
  TestBoard board;
  board.Write("MWORK/FAREA.DAT", NamedRecords(2, 4096));
  board.Write("MWORK/NETWORK.DAT", NamedRecords(20, 256));
  board.Write("MWORK/USERS.DAT", NamedRecords(2, 1024));

  FAreaReadOnce(1);
  for (int16_t n : {int16_t{0}, int16_t{-5}, int16_t{INT16_MIN}}) {
    FAreaOpenRead(n);
    EXPECT_THROW(FAreaCount(), BoardFileError) << "opened for " << n;
    FAreaReadOnce(n);
    FAreaWriteOnce(n);
    FAreaInitRecord(n);
  }
  EXPECT_EQ(FAreaGetName(), "R1");

  FAreaOpenRead(2);
  FAreaWriteClose(0);
  EXPECT_EQ(FAreaCount(), 2) << "WriteClose(0) must leave the file open";
  FAreaRead(0);
  FAreaWrite(-1);
  FAreaClose();
  EXPECT_EQ(FAreaGetName(), "R2");

  NetworkOpenRead(3);
  EXPECT_EQ(NetworkCount(), 20);
  for (int16_t n : {int16_t{0}, int16_t{17}, int16_t{20}}) NetworkRead(n);
  EXPECT_EQ(NetworkGetName(), "R3");
  NetworkClose();
  NetworkOpenRead(17);
  EXPECT_THROW(NetworkCount(), BoardFileError);

  UsersOpenRead(1);
  UsersClose();
  UsersOpenRead(0);
  EXPECT_THROW(UsersCount(), BoardFileError);
  EXPECT_EQ(UsersGetName(), "R1");
  UsersInitRecord(0);
  EXPECT_EQ(UsersGetName(), "R1") << "InitRecord(0) must not even clear the buffer";
  EXPECT_EQ(board.Read("MWORK/FAREA.DAT"), NamedRecords(2, 4096));
  EXPECT_EQ(board.Read("MWORK/USERS.DAT"), NamedRecords(2, 1024));
}

TEST(RecordFile, BufferSurvivesClosesAndOnceOperationsLeaveTheUnitClosed) {
  TestBoard board;
  board.Write("MWORK/MCONF.DAT", NamedRecords(3, 1024));
  MConfReadOnce(3);
  EXPECT_THROW(MConfCount(), BoardFileError);
  EXPECT_EQ(MConfGetName(), "R3");
  MConfSetName("Third");
  MConfWriteOnce(1);
  EXPECT_THROW(MConfCount(), BoardFileError);
  MConfOpen();
  MConfRead(1);
  EXPECT_EQ(MConfGetName(), "Third");
  MConfClose();
  MConfClose();  // closing a closed unit does nothing
}

TEST(RecordFile, AnOpenOfAnOpenUnitClosesTheEarlierHandle) {
  TestBoard board;
  FAreaOpen();
  const int open = OpenDescriptors();
  for (int i = 0; i < 5; ++i) FAreaOpenRead(1);
  FAreaOpen();
  EXPECT_EQ(OpenDescriptors(), open);
  FAreaClose();
  EXPECT_EQ(OpenDescriptors(), open - 1);
}

TEST(Paths, WorkDirIsUsedExactlyAsGiven) {
  TestBoard board;
  WorkDir = board.dir() + "/";  // a doubled separator, which the system accepts
  FAreaOpenRead(1);
  FAreaClose();
  EXPECT_TRUE(board.Exists("MWORK/FAREA.DAT"));

  WorkDir = board.dir() + "/nowhere";
  try {
    FAreaOpenRead(1);
    FAIL() << "no MWORK, yet the open succeeded";
  } catch (const BoardFileError& e) {
    EXPECT_STREQ(
        e.what(),
        ("FAreaOpenRead: cannot open " + board.dir() + "/nowhere/MWORK/FAREA.DAT: No such file or directory").c_str());
  }
}

// A board tree copied from a DOS disk may have any letter case; the exact
// name wins when it is there, and a file the library creates gets the board's
// upper-case name in whichever directory was found.
TEST(Paths, DirectoryAndFileAreFoundWithoutRegardToCase) {
  struct Case {
    std::string directory;           // the MWORK directory as it exists
    std::vector<std::string> files;  // files in it, each with its own record 1 name
    std::string read_from;           // the one whose record must be read, "" = created
  };
  const Case cases[] = {
      {"MWORK", {"FAREA.DAT"}, "FAREA.DAT"},
      {"mwork", {"farea.dat"}, "farea.dat"},
      {"MWork", {"Farea.Dat"}, "Farea.Dat"},
      {"MWORK", {"farea.dat", "FAREA.DAT"}, "FAREA.DAT"},
      {"MWORK", {"fArea.dat", "Farea.dat"}, "Farea.dat"},  // the first in byte order
      {"mwork", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory + " " + (c.files.empty() ? "" : c.files[0]));
    TestBoard board;
    std::filesystem::remove(board.Path("MWORK"));
    std::filesystem::create_directory(board.Path(c.directory));
    for (const std::string& file : c.files) {
      std::vector<uint8_t> record(4096, 0);
      std::copy(file.begin(), file.end(), record.begin());
      board.Write(c.directory + "/" + file, record);
    }
    FAreaOpenRead(1);
    FAreaClose();
    if (c.read_from.empty()) {
      EXPECT_EQ(FAreaGetName(), "");
      EXPECT_TRUE(board.Exists(c.directory + "/FAREA.DAT"));
    } else {
      EXPECT_EQ(FAreaGetName(), c.read_from);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(board.Path(c.directory)),
                            std::filesystem::directory_iterator()),
              std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(c.files.size())));
  }
}

TEST(NetworkList, NamesTheNamedMemberNetworksInOrder) {
  struct Case {
    std::vector<std::string> names;  // NETWORK.DAT records, "" for an empty name
    std::vector<int16_t> members;
    std::string want;
  };
  const Case cases[] = {
      {{"AB", "XX", "CD"}, {1, 3}, "AB, CD"},
      {{"N1", "N2", "N3", "N4", "N5"}, {2, 5}, "N2, N5"},
      {{"", "B", "", "D"}, {1, 3, 4}, "D"},  // members without a name add nothing
      {{"A", "B"}, {2, 16}, "B"},            // network 16 is not in the file
      {{"  Lead", "Tail  "}, {1, 2}, "Lead, Tail"},
      {{}, {1, 2}, ""},
  };
  for (const Case& c : cases) {
    TestBoard board;
    std::vector<uint8_t> networks(c.names.size() * 256, 0);
    for (size_t i = 0; i < c.names.size(); ++i) {
      std::copy(c.names[i].begin(), c.names[i].end(), networks.begin() + static_cast<std::ptrdiff_t>(i * 256));
    }
    board.Write("MWORK/NETWORK.DAT", networks);
    for (int16_t network : c.members) {
      MConfSetNetwork(network, 1);
      UsersSetNetwork(network, 1);
    }
    EXPECT_EQ(MConfNetworkList(), c.want);
    EXPECT_EQ(UsersNetworkList(), c.want);
  }
}

TEST(NetworkList, MissingNetworkFileIsCreatedAndGivesNothing) {
  TestBoard board;
  UsersSetNetwork(1, 1);
  EXPECT_EQ(UsersNetworkList(), "");
  EXPECT_TRUE(board.Exists("MWORK/NETWORK.DAT"));
  EXPECT_EQ(MConfNetworkList(), "");
}

TEST(NetworkList, RecordsAboveSixteenAreNeverListed) {
  TestBoard board;
  board.Write("MWORK/NETWORK.DAT", NamedRecords(20, 256));
  for (int16_t network = 1; network <= 16; ++network) UsersSetNetwork(network, network == 16 ? 1 : 0);
  EXPECT_EQ(UsersNetworkList(), "R16");
}

// The length a read saw tells whether its record is on file exactly as the
// file's length does, for a record wholly inside, cut by the end, starting
// at the end and past it; and the rounded count a matrix takes of it agrees
// as far as it asks (is the record within it).
TEST(RecordUnit, TheLengthAReadSawCountsItsRecordAsTheLengthDoes) {
  const int64_t kLengths[] = {0, 1, 4095, 4096, 4097, 2 * 4096 - 2048, 2 * 4096 - 2047, 2 * 4096, 3 * 4096 + 1};
  for (const int64_t length : kLengths) {
    TestBoard board;
    board.Sparse("MWORK/FAREA.DAT", length);
    for (int16_t n = 1; n <= 4; ++n) {
      SCOPED_TRACE(std::to_string(length) + " bytes, record " + std::to_string(n));
      FAreaOpenReadShared(n);
      const int64_t seen = FAreaLengthSeen();
      EXPECT_EQ(n <= FAreaCountOf(seen), n <= FAreaCount());
      EXPECT_EQ(n <= RoundedQuotient(seen, 4096), n <= RoundedQuotient(length, 4096));
      FAreaClose();
    }
  }
}

}  // namespace
}  // namespace boarddata
