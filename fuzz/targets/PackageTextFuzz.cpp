// The statistics package's data file read straight into its packed columns: it must give what
// the data-matrix reader and LoadPackageGrid give (the same refusal, counts and cells), and
// every cell text the package reads as a number must read at double-double precision to the
// same value.
#include "core/stats/DoubleDouble.h"
#include "core/stats/PackageFile.h"
#include "core/toolkit/DataMatrixFile.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaly;

// Far below the package's cap, so every run is quick (the cap has its own tests).
constexpr long long kFuzzMaxCells = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (MeasureGridText(bytes).Cells() > kFuzzMaxCells)
    return 0;
  StringGrid grid;
  ReadGridText(bytes, grid);
  const bool opens = grid.RowCount() >= 2 && grid.ColCount() >= 2;
  StatsPackage read;
  if (ReadPackageText(read, bytes) != opens)
    std::abort();
  if (!opens)
    return 0;
  StatsPackage copied;
  LoadPackageGrid(copied, grid, "");
  if (read.GridVariableCount != copied.GridVariableCount ||
      read.GridCaseCount != copied.GridCaseCount)
    std::abort();
  for (int c = 0; c <= read.GridVariableCount; ++c)
    for (int r = 0; r <= read.GridCaseCount; ++r) {
      const std::string_view text = DataCell(read, c, r);
      if (text != DataCell(copied, c, r))
        std::abort();
      double value = 0;
      if (r == 0 || !ReadCellNumber(text, value) || std::fabs(value) < DBL_MIN)
        continue;
      DD precise;
      if (!ReadDecimal(TrimBlanks(std::string(text)), precise) ||
          !(std::fabs(precise.hi - value) <= 4 * DBL_EPSILON * std::fabs(value)))
        std::abort();
    }
  return 0;
}
