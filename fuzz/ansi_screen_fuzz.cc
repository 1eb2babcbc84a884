// The screen model: any byte stream draws on a grid of any size, the cursor
// stays on the grid, the rows used never exceed the rows there are, and the
// picture is the same however the stream is cut into Feed calls.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "doorkit/screen/ansi_screen.h"
#include "fuzz/fuzz_check.h"

namespace {

using doorkit::AnsiScreen;

void CheckInvariants(const AnsiScreen& screen) {
  FUZZ_CHECK(screen.CursorRow() >= 0 && screen.CursorRow() < screen.Rows());
  FUZZ_CHECK(screen.CursorColumn() >= 0 && screen.CursorColumn() < screen.Columns());
  FUZZ_CHECK(screen.RowsUsed() >= 0 && screen.RowsUsed() <= screen.Rows());
}

bool SamePicture(const AnsiScreen& a, const AnsiScreen& b) {
  if (a.Rows() != b.Rows() || a.Columns() != b.Columns()) return false;
  if (a.CursorRow() != b.CursorRow() || a.CursorColumn() != b.CursorColumn()) return false;
  if (a.Attribute() != b.Attribute() || a.RowsUsed() != b.RowsUsed()) return false;
  for (int row = 0; row < a.Rows(); ++row) {
    for (int column = 0; column < a.Columns(); ++column) {
      if (!(a.CellAt(row, column) == b.CellAt(row, column))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int columns = input.ConsumeIntegralInRange(-2, 160);
  const int rows = input.ConsumeIntegralInRange(-2, 60);
  const auto at_bottom = input.ConsumeBool() ? AnsiScreen::AtBottom::kGrow : AnsiScreen::AtBottom::kScroll;
  const bool ice = input.ConsumeBool();
  const std::string stream = input.ConsumeRemainingBytesAsString();
  // Growing screens take a row per line feed; keep them to a size a run can
  // compare cell by cell.
  if (at_bottom == AnsiScreen::AtBottom::kGrow && stream.size() > 4096) return 0;

  AnsiScreen whole(columns, rows, at_bottom);
  whole.SetIceColours(ice);
  whole.Feed(stream);
  CheckInvariants(whole);
  FUZZ_CHECK(whole.Columns() >= 1 && whole.Rows() >= 1);
  FUZZ_CHECK(whole.CellAt(-1, 0) == doorkit::ScreenCell{});
  FUZZ_CHECK(whole.CellAt(whole.Rows(), whole.Columns()) == doorkit::ScreenCell{});

  // The same stream a few bytes at a time, as a line delivers it.
  AnsiScreen cut(columns, rows, at_bottom);
  cut.SetIceColours(ice);
  size_t step = 1 + stream.size() % 7;
  for (size_t at = 0; at < stream.size(); at += step, step = 1 + (step * 5 + 3) % 11) {
    cut.Feed(std::string_view(stream).substr(at, step));
    CheckInvariants(cut);
  }
  FUZZ_CHECK(SamePicture(whole, cut));
  return 0;
}
