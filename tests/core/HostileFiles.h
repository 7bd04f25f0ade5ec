#pragma once
// Hostile inputs the readers must refuse without building what they describe.
#include <string>

namespace tessaly::testfiles {

// About 300 KB of blanks and line endings that describe a grid of ten billion cells.
inline std::string HugeGridText() {
  std::string text = "t" + std::string(100000, ' ') + "\r\n";
  for (int i = 0; i < 100000; ++i)
    text += "\r\n";
  return text;
}

} // namespace tessaly::testfiles
