// The bounded edit distance of the configuration check.
#include "doorkit/kit/edit_distance.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace doorkit {
namespace {

// Bounds up to this keep their rows on the stack; the check's own are 1 and 2.
constexpr size_t kStackBound = 4;

}  // namespace

// The full table d[i][j] (the steps from a's first i bytes to b's first j),
// kept to the band |i - j| <= bound, with every value above `bound` held as
// bound + 1: outside the band the steps are at least |i - j|, and capping
// commutes with the table's minimum and "+ 1", so every capped cell is exact.
// Row i keeps columns i - bound to i + bound, cell t being column
// i - bound + t; so d[i - 1][j - 1] and d[i - 2][j - 2] sit at the same t in
// their rows, d[i - 1][j] at t + 1 and d[i][j - 1] at t - 1. A swap looks two
// rows back, so three rows are kept. No cell is below the smallest of the row
// above it, so a row with nothing within `bound` decides the answer.
size_t EditDistanceWithin(std::string_view a, std::string_view b, size_t bound) {
  const size_t n = a.size();
  const size_t m = b.size();
  if ((n > m ? n - m : m - n) > bound) return bound + 1;
  bound = std::min(bound, std::max(n, m));  // never more steps than that
  const size_t over = bound + 1;
  const size_t width = 2 * bound + 1;

  std::array<size_t, 3 * (2 * kStackBound + 1)> stack_cells;
  std::vector<size_t> heap_cells;
  size_t* cells = stack_cells.data();
  if (bound > kStackBound) {
    heap_cells.resize(3 * width);
    cells = heap_cells.data();
  }
  size_t* before = cells;               // row i - 2
  size_t* previous = cells + width;     // row i - 1
  size_t* current = cells + 2 * width;  // row i
  std::fill(before, before + width, over);
  for (size_t t = 0; t < width; ++t) {  // row 0: j steps to reach column j
    const int64_t j = static_cast<int64_t>(t) - static_cast<int64_t>(bound);
    previous[t] = j < 0 || j > static_cast<int64_t>(m) ? over : static_cast<size_t>(j);
  }

  for (size_t i = 1; i <= n; ++i) {
    size_t row_least = over;
    for (size_t t = 0; t < width; ++t) {
      const int64_t column = static_cast<int64_t>(i + t) - static_cast<int64_t>(bound);
      if (column < 0 || column > static_cast<int64_t>(m)) {
        current[t] = over;
        continue;
      }
      const size_t j = static_cast<size_t>(column);
      size_t steps = std::min(i, over);
      if (j > 0) {
        steps = previous[t] + (a[i - 1] == b[j - 1] ? 0 : 1);
        if (t + 1 < width) steps = std::min(steps, previous[t + 1] + 1);
        if (t > 0) steps = std::min(steps, current[t - 1] + 1);
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
          steps = std::min(steps, before[t] + 1);
        }
        steps = std::min(steps, over);
      }
      current[t] = steps;
      row_least = std::min(row_least, steps);
    }
    if (row_least > bound) return over;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m + bound - n];
}

}  // namespace doorkit
