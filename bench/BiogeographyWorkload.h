#pragma once
// The biogeography benchmarks' workloads, each an area map of varied values and a folder of
// species whose ranges are connected blobs, written once per process into a temporary folder:
// - the small one: an 80 x 50 map and 120 species of 1 to a few hundred cells;
// - the large one, a realistic study at the largest map accepted: 301 x 801 cells and 50
//   species of 5 to 500 cells.
#include "core/toolkit/Random.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessaly::bench {

namespace fs = std::filesystem;

constexpr int kCols = 80;
constexpr int kRows = 50;
constexpr int kSpecies = 120;
constexpr int kLargeCols = 301;
constexpr int kLargeRows = 801;
constexpr int kLargeSpecies = 50;

// Writes the area map and the species folder once per process.
struct Workload {
  fs::path folder;
  int cols, rows;
  Workload(const std::string& name, int cols, int rows, int species, bool large)
      : cols(cols), rows(rows) {
    folder =
        fs::temp_directory_path() / ("tessaly-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "species");
    Random random;
    random.SetState(20261215);
    auto write = [&](const fs::path& path, auto cell) {
      std::ofstream file(path, std::ios::binary);
      std::string line;
      for (int y = 0; y < rows; ++y) {
        line.clear();
        for (int x = 0; x < cols; ++x) {
          if (x)
            line += ' ';
          line += std::to_string(cell(x, y));
        }
        line += "\r\n";
        file << line;
      }
    };
    // Area values 1 ... 100 with a gradient, so the weighted rules have something to weigh.
    write(folder / "areamap.txt",
          [&](int x, int y) { return 1 + (x + 2 * y + random.NextInt(40)) % 100; });
    std::vector<char> occupied(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int s = 0; s < species; ++s) {
      // Small: sizes from 1 to about 400, most of them small. Large: 5 to 500, evenly spread
      // on a log scale.
      const double u = random.NextReal();
      const int size = large ? static_cast<int>(std::lround(5 * std::pow(100.0, u)))
                             : 1 + static_cast<int>(400 * u * u * u);
      std::set<std::pair<int, int>> range{{random.NextInt(cols), random.NextInt(rows)}};
      while (static_cast<int>(range.size()) < size) {
        auto it = range.begin();
        std::advance(it, random.NextInt(static_cast<int>(range.size())));
        static const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int d = random.NextInt(4);
        const int x = it->first + step[d][0], y = it->second + step[d][1];
        if (x >= 0 && x < cols && y >= 0 && y < rows)
          range.insert({x, y});
      }
      for (const auto& [x, y] : range)
        occupied[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(x)] = 1;
      write(folder / "species" / ("species" + std::to_string(1000 + s) + ".txt"),
            [&](int x, int y) {
              return static_cast<int>(
                  occupied[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                           static_cast<std::size_t>(x)]);
            });
      for (const auto& [x, y] : range)
        occupied[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(x)] = 0;
    }
  }
  ~Workload() { fs::remove_all(folder); }
};

inline const Workload& TheWorkload() {
  static Workload workload("bio", kCols, kRows, kSpecies, false);
  return workload;
}

inline const Workload& TheLargeWorkload() {
  static Workload workload("bio-large", kLargeCols, kLargeRows, kLargeSpecies, true);
  return workload;
}

} // namespace tessaly::bench
