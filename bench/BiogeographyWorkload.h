#pragma once
// The biogeography benchmarks' workload: an 80 x 50 area map of varied values and 120 species
// whose ranges (1 to a few hundred cells) are connected blobs, written once per process into
// a temporary folder.
#include "core/toolkit/Random.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace tessaly::bench {

namespace fs = std::filesystem;

constexpr int kCols = 80;
constexpr int kRows = 50;
constexpr int kSpecies = 120;

// Writes the area map and the species folder once per process.
struct Workload {
  fs::path folder;
  Workload() {
    folder = fs::temp_directory_path() / ("tessaly-bench-bio-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "species");
    Random random;
    random.SetState(20261215);
    auto write = [&](const fs::path& path, auto cell) {
      std::ofstream file(path, std::ios::binary);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x)
          file << (x ? " " : "") << cell(x, y);
        file << "\r\n";
      }
    };
    // Area values 1 ... 100 with a gradient, so the weighted rules have something to weigh.
    write(folder / "areamap.txt",
          [&](int x, int y) { return 1 + (x + 2 * y + random.NextInt(40)) % 100; });
    for (int s = 0; s < kSpecies; ++s) {
      // Sizes from 1 to about 400, most of them small.
      const double u = random.NextReal();
      const int size = 1 + static_cast<int>(400 * u * u * u);
      std::set<std::pair<int, int>> range{{random.NextInt(kCols), random.NextInt(kRows)}};
      while (static_cast<int>(range.size()) < size) {
        auto it = range.begin();
        std::advance(it, random.NextInt(static_cast<int>(range.size())));
        static const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int d = random.NextInt(4);
        const int x = it->first + step[d][0], y = it->second + step[d][1];
        if (x >= 0 && x < kCols && y >= 0 && y < kRows)
          range.insert({x, y});
      }
      write(folder / "species" / ("species" + std::to_string(1000 + s) + ".txt"),
            [&](int x, int y) {
              return range.count({x, y}) ? 1 : 0;
            });
    }
  }
  ~Workload() { fs::remove_all(folder); }
};

inline const Workload& TheWorkload() {
  static Workload workload;
  return workload;
}

} // namespace tessaly::bench
