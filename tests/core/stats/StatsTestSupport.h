#pragma once
// Builds a statistics package from a small table: row 0 the names, then one row per case.
#include "core/stats/StatsPackage.h"
#include "core/stats/VariableDictionary.h"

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

} // namespace tessaly::statstest
