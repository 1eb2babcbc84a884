// The access-matrix arithmetic on random lengths of USERS.DAT, the column
// file and the matrix, small and board-sized: an entry reads as its grant
// bit exactly where the shape puts it (and as no access elsewhere), and
// granting or refusing changes that one bit and no other byte of the file,
// nor any byte of another user's row.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "boarddata/board_files.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_files.h"

namespace {

struct Matrix {
  const char* path;
  const char* column_path;
  int64_t column_record_length;
  int64_t entry_size;
  int64_t flag_offset;  // of the byte whose bit 0 is the grant, in the entry
  void (*read_once)(uint16_t u, int16_t c);
  void (*open_read)(uint16_t u, int16_t c);
  void (*write)(uint16_t u, int16_t c);
  void (*close)();
  int (*get_access)();
  void (*set_access)(int v);
};

// Lambdas rather than the functions themselves, so the table holds whatever
// the operations return.
const Matrix kMatrices[] = {
    {"MWORK/USERS.SPF", "MWORK/FAREA.DAT", boarddata::kFAreaRecordLength, 1, 0,
     [](uint16_t u, int16_t c) { boarddata::UsersSpfReadOnce(u, c); },
     [](uint16_t u, int16_t c) { boarddata::UsersSpfOpenRead(u, c); },
     [](uint16_t u, int16_t c) { boarddata::UsersSpfWrite(u, c); }, [] { boarddata::UsersSpfClose(); },
     [] { return static_cast<int>(boarddata::UsersSpfGetAccess()); }, [](int v) { boarddata::UsersSpfSetAccess(v); }},
    {"MWORK/USERS.SPM", "MWORK/MCONF.DAT", boarddata::kMConfRecordLength, 13, 12,
     [](uint16_t u, int16_t c) { boarddata::UsersSpmReadOnce(u, c); },
     [](uint16_t u, int16_t c) { boarddata::UsersSpmOpenRead(u, c); },
     [](uint16_t u, int16_t c) { boarddata::UsersSpmWrite(u, c); }, [] { boarddata::UsersSpmClose(); },
     [] { return static_cast<int>(boarddata::UsersSpmGetAccess()); }, [](int v) { boarddata::UsersSpmSetAccess(v); }},
};

const std::string& BoardDirectory() { return fuzz::ScratchDirectory("access-matrix-fuzz", {"MWORK"}); }

std::string PathOf(const char* relative) { return BoardDirectory() + "/" + relative; }

void LayDown(const char* relative, const std::string& bytes, int64_t length) {
  fuzz::LayDown(PathOf(relative), bytes, length);
}

int64_t LengthOf(const char* relative) { return static_cast<int64_t>(std::filesystem::file_size(PathOf(relative))); }

// `size` bytes at `offset`; zeros beyond the end.
std::string BytesAt(const char* relative, int64_t offset, int64_t size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  const int fd = open(PathOf(relative).c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(pread(fd, bytes.data(), bytes.size(), offset) >= 0);
  close(fd);
  return bytes;
}

// length / divisor rounded to the nearest whole number, halves to even.
int64_t RoundedQuotient(int64_t length, int64_t divisor) {
  const int64_t quotient = length / divisor;
  const int64_t twice_rest = 2 * (length % divisor);
  if (twice_rest > divisor || (twice_rest == divisor && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const Matrix& matrix = kMatrices[input.ConsumeBool() ? 1 : 0];
  const bool board_sized = input.ConsumeBool();
  const int64_t users_length = input.ConsumeIntegralInRange<int64_t>(0, (board_sized ? 65535 : 40) * 1024 + 1023);
  const int64_t column_length = input.ConsumeIntegralInRange<int64_t>(
      0, (board_sized ? 32767 : 40) * matrix.column_record_length + matrix.column_record_length - 1);
  const int64_t matrix_length = input.ConsumeIntegralInRange<int64_t>(0, board_sized ? (int64_t{1} << 34) : 65536);
  const uint16_t user = input.ConsumeIntegral<uint16_t>();
  const int16_t column = input.ConsumeIntegral<int16_t>();
  const int grant = input.ConsumeIntegralInRange(0, 2);  // 2 changes nothing
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  LayDown("MWORK/USERS.DAT", "", users_length);
  LayDown(matrix.column_path, "", column_length);
  LayDown(matrix.path, bytes, matrix_length);
  boarddata::WorkDir = BoardDirectory();

  // The shape as the file lengths give it.
  const int64_t columns = RoundedQuotient(column_length, matrix.column_record_length);
  const int64_t users = RoundedQuotient(users_length, 1024);
  const int64_t width = users == 0 ? 0 : RoundedQuotient(matrix_length, users);
  const bool valid = user >= 1 && user <= users && column >= 1 && column <= columns;
  const int64_t in_row = (int64_t{column} - 1) * matrix.entry_size;
  const bool fits = valid && in_row + matrix.entry_size <= width;
  const int64_t offset = (int64_t{user} - 1) * width + in_row;

  const int64_t window_start = fits ? std::max<int64_t>(0, offset - 64) : 0;
  const int64_t window_size = 2 * 64 + matrix.entry_size;
  const std::string window_before = BytesAt(matrix.path, window_start, window_size);
  const std::string whole_before = board_sized ? "" : BytesAt(matrix.path, 0, matrix_length);

  matrix.set_access(0);
  matrix.read_once(user, column);
  const int expected_access =
      fits ? window_before[static_cast<size_t>(offset - window_start + matrix.flag_offset)] & 1 : 0;
  FUZZ_CHECK(matrix.get_access() == expected_access);

  matrix.open_read(user, column);
  matrix.set_access(grant);
  matrix.write(user, column);
  matrix.close();

  // Only the grant bit of the one entry may have changed; an entry past the
  // end of a short matrix adds the zeros it was read as.
  std::string window_expected = window_before;
  int64_t length_expected = matrix_length;
  if (fits) {
    const size_t flag = static_cast<size_t>(offset - window_start + matrix.flag_offset);
    if (grant != 2) window_expected[flag] = static_cast<char>((window_expected[flag] & ~1) | grant);
    length_expected = std::max(matrix_length, offset + matrix.entry_size);
  }
  FUZZ_CHECK(LengthOf(matrix.path) == length_expected);
  FUZZ_CHECK(BytesAt(matrix.path, window_start, window_size) == window_expected);
  if (!board_sized && !fits) FUZZ_CHECK(BytesAt(matrix.path, 0, matrix_length) == whole_before);
  if (!board_sized && fits) {
    std::string whole_expected = whole_before;
    whole_expected.resize(static_cast<size_t>(length_expected), '\0');
    whole_expected.replace(
        static_cast<size_t>(window_start),
        std::min<size_t>(window_expected.size(), whole_expected.size() - static_cast<size_t>(window_start)),
        window_expected.substr(0, whole_expected.size() - static_cast<size_t>(window_start)));
    FUZZ_CHECK(BytesAt(matrix.path, 0, length_expected) == whole_expected);
  }
  return 0;
}
