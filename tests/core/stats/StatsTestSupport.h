#pragma once
// Builds a statistics package from a small table: row 0 the names, then one row per case.
#include "core/stats/StatsPackage.h"
#include "core/stats/VariableDictionary.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::statstest {

inline StatsPackage MakePackage(const std::vector<std::vector<std::string>>& table) {
  StringGrid grid(int(table.front().size()) + 1, int(table.size()));
  for (std::size_t r = 0; r < table.size(); ++r) {
    grid.SetCell(0, int(r), r == 0 ? "" : "r" + std::to_string(r));
    for (std::size_t c = 0; c < table[r].size(); ++c)
      grid.SetCell(int(c) + 1, int(r), table[r][c]);
  }
  StatsPackage package;
  LoadPackageGrid(package, grid, "table.txt");
  return package;
}

inline std::filesystem::path StatsDataDir() {
  return std::filesystem::path(TESSALY_SOURCE_DIR) / "tests/core/stats/data";
}

// A data file in the shape of NIST's Filip: y on x, x2 = x^2 ... x10 = x^10 over 82 points of
// Filip's range of x (-8.78 to -3.08), y from Filip's certified polynomial with a small
// deterministic wiggle. The correlations of the ten powers are so close to singular that
// the SVD inverse sets several singular values to zero.
inline std::string FilipLikeText() {
  static const double kCertified[11] = {
      -1467.48961422980,      -2772.17959193342,      -2316.37108160893,     -1127.97394098372,
      -354.478233703349,      -75.1242017393757,      -10.8753180355343,     -1.06221498588947,
      -0.670191154593408E-01, -0.246781078275479E-02, -0.402962525080404E-04};
  std::string text = "obs y x";
  for (int p = 2; p <= 10; ++p)
    text += " x" + std::to_string(p);
  text += "\r\n";
  char cell[40];
  for (int i = 0; i < 82; ++i) {
    const double x = std::round((-8.78 + 5.7 * i / 81.0) * 1e7) / 1e7;
    double y = 0, power = 1;
    for (double b : kCertified) {
      y += b * power;
      power *= x;
    }
    y += 0.001 * std::sin(i);
    text += "r" + std::to_string(i + 1);
    std::snprintf(cell, sizeof cell, " %.17g", y);
    text += cell;
    power = 1;
    for (int p = 1; p <= 10; ++p) {
      power *= x;
      std::snprintf(cell, sizeof cell, " %.17g", power);
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

} // namespace tessaly::statstest
