// A record cut short under a write: another process truncates the file
// between the read and the write, or during the write itself. The length is
// taken right before and right after every transfer, so the write is refused
// (RecordOutsideFile) and never leaves the file longer, with a made-up part of
// the record, than the cut left it; a cut past the record leaves the write
// alone. A whole write of a record the file never held still extends a file
// that is not kept as found.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boarddata/board_file_error.h"
#include "boarddata/farea.h"
#include "boarddata/testing/memory_board.h"
#include "boarddata/testing/test_board.h"
#include "boarddata/users.h"

namespace boarddata {
namespace {

using fileseam::Call;
using testing::MemoryBoard;
using testing::Pattern;

constexpr int64_t kUser = 1024;
constexpr int64_t kArea = 4096;

struct Outcome {
  bool refused = false;  // RecordOutsideFile
  bool cut_during_write = false;
  std::string what;
};

Outcome OutcomeOf(const std::function<void()>& write) {
  Outcome outcome;
  try {
    write();
  } catch (const RecordOutsideFile& e) {
    outcome.refused = true;
    outcome.cut_during_write = e.cut_during_write();
    outcome.what = e.what();
  }
  return outcome;
}

TEST(CutShort, AWriteNeverLengthensAFileCutShortUnderIt) {
  struct Case {
    const char* what;
    const char* file;
    int64_t records;  // in the file at the start
    bool kept;
    std::function<void()> open_and_change;  // opens and reads, then changes the record
    std::function<void()> write;
    Call cut_before;  // the cut lands right before this call, after the read
    int skip;
    int64_t cut_to;
    bool refused;
    bool cut_during_write;
    int pwrites;  // made after the read
    int64_t length_after;
  };
  const Case cases[] = {
      {"the caller's record gone before the length is taken again", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kFStat, 0, kUser, true, false, 0, kUser},
      {"the record cut inside, past the changed bytes, right before the pwrite", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kWriteAt, 0, kUser + 500, true, true, 1, kUser + 500},
      // The one moment no check closes: a cut between the length taken and
      // the pwrite itself. The two bytes written then stand past the cut,
      // the file ending at them; the length taken right after finds it, the
      // write fails and the file is cut back to the record's start.
      {"the record gone right before the pwrite", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kWriteAt, 0, kUser, true, true, 1, kUser},
      {"an area gone right before the pwrite, not kept as found", "MWORK/FAREA.DAT", 3, false,
       [] {
         FAreaOpenRead(2);
         FAreaSetName("Cut Short");
       },
       [] { FAreaWriteClose(2); }, Call::kWriteAt, 0, kArea, true, true, 1, kArea},
      // Another writer cutting off records past this one changes nothing
      // of it: the write goes through, whether the cut lands before the
      // pwrite or between two transfers, also at the record's very end.
      {"a cut past the record right before the pwrite", "MWORK/USERS.DAT", 6, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kWriteAt, 0, 5 * kUser, false, false, 1, 5 * kUser},
      {"a cut to the record's end right before the pwrite", "MWORK/USERS.DAT", 6, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kWriteAt, 0, 2 * kUser, false, false, 1, 2 * kUser},
      {"a cut past the record between two transfers", "MWORK/USERS.DAT", 6, true,
       [] {
         UsersOpenRead(2);
         UsersSetName("Cut Between");
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kWriteAt, 1, 3 * kUser, false, false, 2, 3 * kUser},
      {"a flag bit, the record gone before its byte is read again", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetFlag0(UsersGetFlag0() == 1 ? 0 : 1);
       },
       [] { UsersWriteClose(2); }, Call::kReadAt, 0, kUser, true, false, 0, kUser},
      {"two transfers, the cut between them", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetName("Cut Between");
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kFStat, 2, kUser + 500, true, false, 1, kUser + 500},
      {"an area of a file not kept as found", "MWORK/FAREA.DAT", 3, false,
       [] {
         FAreaOpenRead(2);
         FAreaSetName("Cut Short");
       },
       [] { FAreaWriteClose(2); }, Call::kFStat, 0, kArea, true, false, 0, kArea},
      {"nothing changed, the kept record gone", "MWORK/USERS.DAT", 3, true, [] { UsersOpenRead(3); },
       [] { UsersWriteClose(3); }, Call::kFStat, 0, 2 * kUser, true, false, 0, 2 * kUser},
      {"a cut that leaves the record whole", "MWORK/USERS.DAT", 3, true,
       [] {
         UsersOpenRead(2);
         UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
       },
       [] { UsersWriteClose(2); }, Call::kFStat, 0, 2 * kUser, false, false, 1, 2 * kUser},
      {"a whole record the file never held, not kept as found", "MWORK/FAREA.DAT", 3, false, [] { FAreaOpen(); },
       [] {
         FAreaInitRecord(5);
         FAreaClose();
       },
       Call::kWriteAt, 0, 2 * kArea, false, false, 1, 5 * kArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBoard board;
    const int64_t record_length = std::string(c.file).ends_with("USERS.DAT") ? kUser : kArea;
    const std::vector<uint8_t> before = Pattern(static_cast<size_t>(c.records * record_length));
    board.Write(c.file, before);
    UsersKeepFileAsFound(c.kept);
    c.open_and_change();
    board.files().ClearCalls();
    board.files().CutBefore(c.cut_before, board.Path(c.file), static_cast<size_t>(c.cut_to), c.skip);
    const Outcome outcome = OutcomeOf(c.write);
    EXPECT_EQ(outcome.refused, c.refused) << outcome.what;
    EXPECT_EQ(outcome.cut_during_write, c.cut_during_write) << outcome.what;
    EXPECT_EQ(board.files().CountCalls(Call::kWriteAt, board.Path(c.file)), c.pwrites);
    EXPECT_EQ(board.Size(c.file), c.length_after);
    // Only a write whose bytes may stand past the cut (a cut right before
    // its pwrite, to the record's start) cuts the file back.
    const bool cut_back = c.cut_before == Call::kWriteAt && c.refused && c.length_after == record_length;
    EXPECT_EQ(board.files().RecordsOf(Call::kTruncate).size(), cut_back ? 1u : 0u);
    // What stands of the file is as it was but for the record's own bytes.
    const std::vector<uint8_t> after = board.Read(c.file);
    for (int64_t i = 0; i < std::min<int64_t>(c.length_after, 1 * record_length); ++i) {
      ASSERT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << "byte " << i;
    }
  }
}

TEST(CutShort, TheFailureNamesTheFileTheBytesAndTheLengths) {
  struct Case {
    const char* what;
    Call cut_before;
    int64_t cut_to;
    std::string reason;  // after "UsersWriteClose: cannot write <path>: "
    int64_t length;
    int64_t length_before;
    int truncate_error = 0;  // the cut back fails with it
    int64_t length_written_to = -1;
  };
  const Case cases[] = {
      {"before the transfer", Call::kFStat, kUser,
       "bytes 1024 to 2047 lie outside the file (1024 bytes long), which is not extended", kUser, -1},
      {"during the transfer", Call::kWriteAt, kUser + 500,
       "the file was cut short during the write of bytes 1440 to 1441, from 3072 to 1524 bytes; the record "
       "(bytes 1024 to 2047) no longer lies wholly inside it",
       kUser + 500, 3 * kUser},
      {"below the bytes written", Call::kWriteAt, kUser,
       "the file was cut short during the write of bytes 1440 to 1441, from 3072 bytes to below the bytes "
       "written, and the write made it 1442 bytes long again; the record (bytes 1024 to 2047) no longer lies "
       "wholly inside it, so the file was cut back to 1024 bytes, the record's start",
       kUser, 3 * kUser, 0, kUser + 418},
      {"below the bytes written, the cut back failing", Call::kWriteAt, kUser,
       "the file was cut short during the write of bytes 1440 to 1441, from 3072 bytes to below the bytes "
       "written, and the write made it 1442 bytes long again; the record (bytes 1024 to 2047) no longer lies "
       "wholly inside it, and cutting the file back to 1024 bytes failed (ftruncate: Input/output error)",
       kUser + 418, 3 * kUser, EIO, kUser + 418},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBoard board;
    board.Write("MWORK/USERS.DAT", Pattern(3 * kUser));
    UsersKeepFileAsFound(true);
    UsersOpenRead(2);
    UsersSetSavedFileArea(static_cast<int16_t>(UsersGetSavedFileArea() + 1));
    board.files().CutBefore(c.cut_before, board.Path("MWORK/USERS.DAT"), static_cast<size_t>(c.cut_to));
    if (c.truncate_error != 0) board.files().Fail(Call::kTruncate, board.Path("MWORK/USERS.DAT"), c.truncate_error);
    try {
      UsersWriteClose(2);
      ADD_FAILURE() << "no error";
    } catch (const RecordOutsideFile& e) {
      EXPECT_EQ(std::string(e.what()),
                "UsersWriteClose: cannot write " + board.Path("MWORK/USERS.DAT") + ": " + c.reason);
      EXPECT_EQ(e.path(), board.Path("MWORK/USERS.DAT"));
      EXPECT_EQ(e.record_offset(), kUser);
      EXPECT_EQ(e.record_length(), kUser);
      EXPECT_EQ(e.length(), c.length);
      EXPECT_EQ(e.length_before(), c.length_before);
      EXPECT_EQ(e.length_written_to(), c.length_written_to);
      EXPECT_EQ(board.Size("MWORK/USERS.DAT"), c.length);
    }
  }
}

}  // namespace
}  // namespace boarddata
