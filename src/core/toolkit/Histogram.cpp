/*
 * Sorts a run's values into 12 equal-width bins and locates the observed value among them. Build
 * must run first, since both text methods only format the bounds and counts it left behind.
 */
#include "core/toolkit/Histogram.h"

#include "core/toolkit/NumberText.h"

#include <algorithm>

namespace tessaly {

std::string Histogram::Build(std::int32_t last, const double* sorted, double observed) {
  // Only the two ends are read, so the array must be sorted and hold at least one value.
  const double low = std::min(sorted[0], sorted[last]);
  const double high = std::max(sorted[0], sorted[last]);
  const double width = (high - low) / 12;
  // Each bound is the previous one plus the width, so b12 equals the maximum only up to
  // rounding; the reports print these very sums.
  bounds_[0] = low;
  for (int k = 1; k <= 12; ++k)
    bounds_[k] = bounds_[k - 1] + width;
  counts_.fill(0);
  for (std::int32_t i = 0; i <= last; ++i) {
    const double v = sorted[i];
    // The last bin is the default, so it takes the maximum despite rounding. If all values are
    // equal, the width is 0 and every value lands here.
    int bin = 11;
    if (v < bounds_[1]) {
      bin = 0;
    } else {
      for (int k = 1; k <= 10; ++k)
        if (bounds_[k] <= v && v < bounds_[k + 1]) {
          bin = k;
          break;
        }
    }
    ++counts_[bin];
  }
  // Here a bin includes its upper bound, while the counts include the lower one: an observed value
  // equal to bounds_[3] gets marker 3, but a counted one goes to bin index 3, the fourth.
  if (observed < bounds_[0])
    marker_ = 0;
  else if (observed <= bounds_[1])
    marker_ = 1;
  else if (observed > bounds_[12])
    marker_ = 13;
  else {
    marker_ = 12;
    for (int k = 2; k <= 12; ++k)
      if (bounds_[k - 1] < observed && observed <= bounds_[k]) {
        marker_ = k;
        break;
      }
  }
  return std::string(static_cast<std::size_t>(marker_), '\n');
}

// The leading line break puts bin i on row i + 1, in step with the marker rows.
void Histogram::ToStrings(std::string& ranges, std::string& counts) const {
  ranges = "\n";
  counts = "\n";
  for (int i = 0; i < 12; ++i) {
    ranges += FormatF(bounds_[i]) + " " + FormatF(bounds_[i + 1]) + "\n";
    counts += std::to_string(counts_[i]) + "\n";
  }
}

void Histogram::ToColumns(std::string& lows, std::string& highs, std::string& counts) const {
  lows = "\n";
  highs = "\n";
  counts = "\n";
  for (int i = 0; i < 12; ++i) {
    lows += FormatF(bounds_[i]) + "\n";
    highs += FormatF(bounds_[i + 1]) + "\n";
    counts += std::to_string(counts_[i]) + "\n";
  }
}

} // namespace tessaly
