#pragma once
// The 12-bin histogram of the simulated values of one run, and its texts. The caller owns
// the object: build first, then format.
#include <array>
#include <cstdint>
#include <string>

namespace tessaly {

class Histogram {
public:
  // `sorted` ascending, `last` the index of the last value (N - 1), `observed` the observed
  // value. Returns the observed-marker text: m line breaks, m the marker row 0 ... 13.
  std::string Build(std::int32_t last, const double* sorted, double observed);

  // Ranges text and counts text, each starting with a line break, then one line per bin.
  void ToStrings(std::string& ranges, std::string& counts) const;
  // Lower bounds, upper bounds and counts as three texts of the same shape.
  void ToColumns(std::string& lows, std::string& highs, std::string& counts) const;

  const std::array<double, 13>& Bounds() const { return bounds_; }
  const std::array<std::int32_t, 12>& Counts() const { return counts_; }
  int MarkerRow() const { return marker_; }

private:
  std::array<double, 13> bounds_{};
  std::array<std::int32_t, 12> counts_{};
  int marker_ = 0;
};

} // namespace tessaly
